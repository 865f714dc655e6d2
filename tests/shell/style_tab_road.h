// The style tab (the 2D page and its fill pages) of the started editor, for tests that drive it
// with the mouse, and a program folder for the editor that those tests fill with libraries.
#pragma once

#include <initializer_list>

#include "editor_run.h"
#include "pages/two_d_page.h"
#include "shell/attr_panel.h"

namespace editortest {

class StyleTabRoad : public EditorTest {
protected:
    static void ClickAt(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ::ClientToScreen(hwnd, &p);
        cgtest::MouseMove(p.x, p.y);
        cgtest::MouseButton(0, true, p.x, p.y);
        cgtest::MouseButton(0, false, p.x, p.y);
    }
    static void ClickCentre(HWND hwnd) {
        RECT r;
        ::GetClientRect(hwnd, &r);
        ClickAt(hwnd, r.right / 2, r.bottom / 2);
    }
    static C2DPage* Page() { return dynamic_cast<C2DPage*>(g_mainFrame->AttrPanel().Page(2)); }
    // The program folder C:\prog with those subfolders, named in the registry as the editor's.
    static fs::path ProgramFolder(std::initializer_list<const char*> subfolders) {
        const fs::path program = Folder() / "drives" / "c" / "prog";
        for (const char* sub : subfolders) fs::create_directories(program / sub);
        WriteText(Folder() / "registry.txt",
                  GbkToUtf8("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kmx(Podak)公司\\Quib字幕\\2.84]\n") + "ZolCGPath=C:\\prog\n");
        return program;
    }
};

}  // namespace editortest
