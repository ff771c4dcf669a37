// Every dialog procedure calls this first, on every event, so that the last game
// picture stays painted around the dialog, also while it is dragged.
#pragma once

void repaintBehindDialog();
