#pragma once
// The change notifications of an operation that works on a copy of the
// project away from the window's thread, kept in their order, to be told
// to the document once the copy has become the project. Nothing here
// touches a window.

#include "ChangeNotifications.h"

#include <vector>

class NotificationRecord : public ChangeNotifications {
  public:
    // Tells every notification kept, in order.
    void Replay(ChangeNotifications& notify) const;
    bool Empty() const { return calls_.empty(); }

    void MarkModified() override { Keep(Kind::MarkModified); }
    void RefreshTitle() override { Keep(Kind::RefreshTitle); }
    void RebuildTree() override { Keep(Kind::RebuildTree); }
    void RefreshTreeLabels() override { Keep(Kind::RefreshTreeLabels); }
    void InsertPartialRackItem(unsigned segIndex) override {
        Keep(Kind::InsertPartialRackItem, segIndex);
    }
    void UpdateRootLabel() override { Keep(Kind::UpdateRootLabel); }
    void UpdateRackLabel(unsigned rack) override { Keep(Kind::UpdateRackLabel, rack); }
    void UpdatePartialRackLabel(unsigned segIndex) override {
        Keep(Kind::UpdatePartialRackLabel, segIndex);
    }
    void UpdateModuleLabel(unsigned btIndex) override { Keep(Kind::UpdateModuleLabel, btIndex); }
    void DeleteRackItem(unsigned rack) override { Keep(Kind::DeleteRackItem, rack); }
    void DeletePartialRackItem(unsigned segIndex) override {
        Keep(Kind::DeletePartialRackItem, segIndex);
    }
    void DeleteModuleItem(unsigned btIndex) override { Keep(Kind::DeleteModuleItem, btIndex); }

  private:
    enum class Kind {
        MarkModified,
        RefreshTitle,
        RebuildTree,
        RefreshTreeLabels,
        InsertPartialRackItem,
        UpdateRootLabel,
        UpdateRackLabel,
        UpdatePartialRackLabel,
        UpdateModuleLabel,
        DeleteRackItem,
        DeletePartialRackItem,
        DeleteModuleItem,
    };
    struct Call {
        Kind What;
        unsigned Index;
    };

    void Keep(Kind what, unsigned index = 0) { calls_.push_back({what, index}); }

    std::vector<Call> calls_;
};
