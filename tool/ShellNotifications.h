#pragma once
// The change notifications of the core, delivered to the document (modified
// flag, title) and to the tree view (items and labels).

#include "ChangeNotifications.h"

class CBlockMapView;
class CIoView;
class CMyCorvaneDoc;

class ShellNotifications : public ChangeNotifications {
  public:
    void SetDoc(CMyCorvaneDoc* doc) { doc_ = doc; }
    void SetView(CIoView* view) { view_ = view; }
    // The block map follows every notification, whatever it says.
    void SetBlockMap(CBlockMapView* map) { blockMap_ = map; }
    // How often MarkModified was called: an operation that did not call it
    // leaves the document as clean as it was, undo step or not.
    unsigned MarkCount() const { return markCount_; }

    void MarkModified() override;
    void RefreshTitle() override;
    void RebuildTree() override;
    void RefreshTreeLabels() override;
    void InsertPartialRackItem(unsigned segIndex) override;
    void UpdateRootLabel() override;
    void UpdateRackLabel(unsigned rack) override;
    void UpdatePartialRackLabel(unsigned segIndex) override;
    void UpdateModuleLabel(unsigned btIndex) override;
    void DeleteRackItem(unsigned rack) override;
    void DeletePartialRackItem(unsigned segIndex) override;
    void DeleteModuleItem(unsigned btIndex) override;

  private:
    CMyCorvaneDoc* doc_ = nullptr;
    CIoView* view_ = nullptr;
    CBlockMapView* blockMap_ = nullptr;
    unsigned markCount_ = 0;

    void TellBlockMap();
};
