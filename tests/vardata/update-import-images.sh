#!/usr/bin/env bash
# Rewrites the stored images of the import windows (never under CI); look at each one before committing it.
exec bash "$(dirname "$0")/../../scripts/update-stored-images.sh" test_vardata 'SelectDataImport.*:ImportDataEditorWindow.*' tests/vardata/data
