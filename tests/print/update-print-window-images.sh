#!/usr/bin/env bash
# Rewrites the stored images of PrintWindowScreenshot.* (never under CI); look at each one before committing it.
exec bash "$(dirname "$0")/../../scripts/update-stored-images.sh" test_print 'PrintWindowScreenshot.*' tests/print/data
