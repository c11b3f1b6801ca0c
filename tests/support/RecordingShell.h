#pragma once
// Test doubles for the shell: a prompter that answers from a script and
// records every box, and notifications that record every call. A test that
// leaves a scripted answer unused, or is asked one more box than scripted,
// fails.

#include "ChangeNotifications.h"
#include "Prompter.h"

#include <deque>
#include <string>
#include <vector>

struct RecordedBox {
    std::string Text;
    std::string Caption;
    MsgButtons Buttons;
    MsgIcon Icon;
    bool operator==(const RecordedBox&) const = default;
};

class RecordingPrompter : public Prompter {
  public:
    ~RecordingPrompter() override;

    // Answers given in order to the boxes that follow.
    void Script(std::initializer_list<MsgAnswer> answers);
    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                  MsgIcon icon) override;

    std::vector<RecordedBox> Boxes;
    std::deque<MsgAnswer> Answers;
};

class RecordingNotifications : public ChangeNotifications {
  public:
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

    // Each call as "Name" or "Name(index)", in order.
    std::vector<std::string> Calls;
    int ModifiedCount = 0;
    bool Contains(const std::string& call) const;
    void Clear() {
        Calls.clear();
        ModifiedCount = 0;
    }
};
