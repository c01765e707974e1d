#!/usr/bin/env bash
# Rewrites the stored image of SummaryScreenshot.* (never under CI); look at it before committing it.
exec bash "$(dirname "$0")/../../scripts/update-stored-images.sh" test_shell 'SummaryScreenshot.*' tests/shell/data
