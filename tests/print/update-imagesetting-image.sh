#!/usr/bin/env bash
# Rewrites the stored image of ImagesetOptionsDialog.LooksAsStored (never under CI); look at it before committing it.
exec bash "$(dirname "$0")/../../scripts/update-stored-images.sh" test_print 'ImagesetOptionsDialog.LooksAsStored' tests/print/data
