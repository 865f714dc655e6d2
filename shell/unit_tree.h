// CUnitTree: the units of the current screen as a tree (control 3201 of the tree page): a
// root node for the screen, under it the units in table order; on crawl screens the shown
// overlay units first, then each crawl item with the line that says how it starts and its
// units. Dragging a unit's node onto another moves the unit right after that one in the
// unit table (one undo group); a right click on a text unit's node renames the unit.
//
// Labels stay in the view: a shape's node shows its kind, the unit's own text is untouched.
#pragma once

#include <string>

#include "platform/afx/controls.h"

class CTitleUnit;

class CUnitTree : public CTreeCtrl {
public:
    static constexpr int kRootData = -1;
    static constexpr int kItemData = 20479;  // crawl items and their start lines

    CUnitTree();
    ~CUnitTree() override;

    // The tree rebuilt for g_currentScreen.
    void Fill();
    // A node for unit index under parent with image (image + 1 when selected); index -1 the
    // screen's root, first of all.
    HTREEITEM InsertUnit(int index, HTREEITEM parent, int image);
    // The five node pictures, black their mask.
    void InitImageList();
    // Moves unit from right after unit to in the table (to >= from: to; else to + 1), recorded
    // as one group of one-place steps and announced; false when nothing moves.
    static bool MoveUnitAfter(int from, int to);

    // The label of a unit's node, of a screen root, and of a crawl item's start line.
    static std::string UnitLabel(const CTitleUnit& unit);
    static std::string RootLabel(int screen, int kind);
    static std::string StartLine(int screen, int item);

protected:
    afx_msg void OnBeginDrag(NMHDR* header, LRESULT* result);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // A unit node's unit index, -1 for any other node.
    int UnitOf(HTREEITEM node) const;
    void EndDrag();

    CImageList m_images;
    HTREEITEM m_root = nullptr;
    HTREEITEM m_rightHit = nullptr;
    char m_rootLabel[64] = {};
    bool m_dragging = false;
    HTREEITEM m_dragItem = nullptr, m_dropTarget = nullptr;
    CImageList* m_dragImage = nullptr;
};
