// CPageHost: a static control that owns a table of child pages and shows one of them at a
// time, without a property sheet. Two tables exist: the five fill pages of the 2D page (the
// host is control 1120 of that page) and the sixteen play pages of the main frame's bottom
// strip (control 1134), where index 13 is the same timeline page as index 3. Pages are made
// once, over the host's whole client area, and only shown and hidden afterwards.
//
// WM_SHOW_PAGE (model/shell_services.h; wParam the index, lParam 0) switches the page.
// A WM_COMMAND 1120 from a page goes on to the host's parent as WM_COMMAND 1120 with the
// host's window.
#pragma once

#include "platform/afx/controls.h"
#include "platform/afx/property_page.h"

class CPageHost : public CStatic {
public:
    static constexpr int kMaxPages = 20;
    static constexpr int kFillPageCount = 5;
    static constexpr int kPlayPageCount = 16;
    static constexpr UINT kPageCommand = 1120;

    CPageHost() = default;
    ~CPageHost() override;

    // The fill pages; page `first` is shown when it is one of them, else none (index 0).
    void CreateFillPages(int first);
    // The play pages; page `first` is shown, or page 0 when there is no such page.
    void CreatePlayPages(int first);
    void DeleteFillPages();
    void DeletePlayPages();

    // Hides the current page and shows page wParam; the current index, or one outside the
    // table, changes nothing.
    afx_msg LRESULT OnShowPage(WPARAM index, LPARAM unused = 0);

    int PageCount() const { return m_count; }
    int CurrentIndex() const { return m_current; }
    CPropertyPage* Page(int index) const { return index >= 0 && index < m_count ? m_pages[index] : nullptr; }

protected:
    afx_msg void OnPageCommand();
    DECLARE_MESSAGE_MAP()

private:
    struct PageSpec {
        const char* className;
        UINT templateId;
        int argument;
    };
    // Makes the pages (a null class name repeats the page of the index named by argument),
    // places them hidden and disabled over the client, and shows page `first`.
    void CreatePages(const PageSpec* specs, int count, int first, bool firstOrZero);
    void DeletePages();
    static void Activate(CPropertyPage* page, bool on);

    int m_count = 0;
    int m_current = 0;
    CPropertyPage* m_pages[kMaxPages] = {};
    CPropertyPage* m_owned[kMaxPages] = {};  // each page once
    int m_ownedCount = 0;
};
