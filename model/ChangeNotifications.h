#pragma once
// How the core tells the shell that the project changed: the document's
// modified flag and title, and the tree items that mirror the project. The
// notifications change nothing in the project themselves.

class ChangeNotifications {
  public:
    virtual ~ChangeNotifications() = default;

    virtual void MarkModified() = 0;
    virtual void RefreshTitle() = 0;

    virtual void RebuildTree() = 0;
    virtual void RefreshTreeLabels() = 0;
    virtual void InsertPartialRackItem(unsigned segIndex) = 0;
    virtual void UpdateRootLabel() = 0;
    virtual void UpdateRackLabel(unsigned rack) = 0;
    virtual void UpdatePartialRackLabel(unsigned segIndex) = 0;
    virtual void UpdateModuleLabel(unsigned btIndex) = 0;
    virtual void DeleteRackItem(unsigned rack) = 0;
    virtual void DeletePartialRackItem(unsigned segIndex) = 0;
    virtual void DeleteModuleItem(unsigned btIndex) = 0;
};

// For callers with no shell to tell (batch tools, benchmarks).
class NullNotifications : public ChangeNotifications {
  public:
    void MarkModified() override {}
    void RefreshTitle() override {}
    void RebuildTree() override {}
    void RefreshTreeLabels() override {}
    void InsertPartialRackItem(unsigned) override {}
    void UpdateRootLabel() override {}
    void UpdateRackLabel(unsigned) override {}
    void UpdatePartialRackLabel(unsigned) override {}
    void UpdateModuleLabel(unsigned) override {}
    void DeleteRackItem(unsigned) override {}
    void DeletePartialRackItem(unsigned) override {}
    void DeleteModuleItem(unsigned) override {}
};
