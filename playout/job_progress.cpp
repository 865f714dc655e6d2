// The lower layers' long jobs shown in the progress window.
#include "effects/job_progress.h"

#include <new>

#include "platform/afx/win_app.h"
#include "platform/win/user.h"
#include "playout/progress_dlg.h"

// The lower layers hold this as an opaque handle: opening creates the window, stepping updates it,
// closing destroys it, and a null handle makes the last two do nothing.
struct JobProgress {
    CProgressDlg window;
    explicit JobProgress(CWnd* owner) : window(owner) {}
};

JobProgress* OpenJobProgress(const char* title, int total, int* cancelFlag) {
    JobProgress* progress = new (std::nothrow) JobProgress(AfxGetMainWnd());
    if (!progress) return nullptr;
    // The object can exist without its window, which counts as a failed open.
    if (!progress->window.m_hWnd) {
        delete progress;
        return nullptr;
    }
    CProgressDlg& w = progress->window;
    w.SetTitle(title);
    w.SetTotal(total);
    w.SetDone(0);
    w.ShowWindow(SW_SHOW);
    w.SetCancelFlag(cancelFlag);
    return progress;
}

void StepJobProgress(JobProgress* progress, int done) {
    if (!progress) return;
    progress->window.SetDone(done);
    MSG msg;
    // Empties the queue without waiting, so the window can repaint while the job keeps this thread
    // busy.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void CloseJobProgress(JobProgress* progress) {
    if (!progress) return;
    progress->window.DestroyWindow();
    delete progress;
}
