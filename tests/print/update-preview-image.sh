#!/usr/bin/env bash
# Rewrites the stored images of PreviewWindow.* (never under CI); look at each one before committing it.
exec bash "$(dirname "$0")/../../scripts/update-stored-images.sh" test_print 'PreviewWindow.*' tests/print/data
