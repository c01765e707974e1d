#!/usr/bin/env bash
# Rewrites the stored images of MainWindowImage.* (never under CI); look at each one before committing it.
exec bash "$(dirname "$0")/update-stored-images.sh" test_shell 'MainWindowImage.*' tests/shell/data SK_WINDOW_IMAGE_UPDATE
