#pragma once
// The core's change notifications handed on to every listener in the order
// they were added: first the document (modified flag, title), then the
// windows that show the project (the tree, the block map). Counts
// MarkModified, so that an undo step knows whether it marked the document.

#include "ChangeNotifications.h"

#include <functional>
#include <vector>

class ShellNotifications : public ChangeNotifications {
  public:
    void AddListener(ChangeNotifications& listener);
    void RemoveListener(ChangeNotifications& listener);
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
    void Tell(const std::function<void(ChangeNotifications&)>& notification);

    std::vector<ChangeNotifications*> listeners_;
    unsigned markCount_ = 0;
};

// A listener that takes every notification alike, whatever it says: for a
// window that draws from the project as a whole (the block map).
class AnyChangeListener : public ChangeNotifications {
  public:
    explicit AnyChangeListener(std::function<void()> changed) : changed_(std::move(changed)) {}

    void MarkModified() override { changed_(); }
    void RefreshTitle() override { changed_(); }
    void RebuildTree() override { changed_(); }
    void RefreshTreeLabels() override { changed_(); }
    void InsertPartialRackItem(unsigned) override { changed_(); }
    void UpdateRootLabel() override { changed_(); }
    void UpdateRackLabel(unsigned) override { changed_(); }
    void UpdatePartialRackLabel(unsigned) override { changed_(); }
    void UpdateModuleLabel(unsigned) override { changed_(); }
    void DeleteRackItem(unsigned) override { changed_(); }
    void DeletePartialRackItem(unsigned) override { changed_(); }
    void DeleteModuleItem(unsigned) override { changed_(); }

  private:
    std::function<void()> changed_;
};
