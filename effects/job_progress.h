// The progress window of this layer's long jobs (the conversion of a TGA sequence into an
// animation file). The window belongs to the play-out layer above, which defines these
// functions over its progress window, owned by the application's main window when there is
// one. Without a window (none could be made) the job runs on and cannot be cancelled.
#pragma once

struct JobProgress;

// Shown at once with the title, total and nothing done; cancelFlag is cleared and set to 1
// by the window's cancel button. Null when no window could be made.
JobProgress* OpenJobProgress(const char* title, int total, int* cancelFlag);
// The frames done, then one pass over the thread's messages, so that the window repaints
// and hears the cancel click. Does nothing on null.
void StepJobProgress(JobProgress* progress, int done);
void CloseJobProgress(JobProgress* progress);
