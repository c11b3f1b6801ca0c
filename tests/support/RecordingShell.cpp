/*
 * A scripted Prompter and a recording ChangeNotifications for tests. Script appends answers to a
 * queue, and each Ask takes them from the front in order, after first recording the box's text,
 * caption, buttons and icon in Boxes. An Ask with an empty queue fails the test but still returns
 * Cancel, so the code under test goes on running. Answers left unused are reported when the
 * prompter is destroyed. Every notification appends its name to Calls, with the index in
 * parentheses where it takes one; MarkModified also counts itself in ModifiedCount.
 */
#include "RecordingShell.h"

#include <algorithm>
#include <gtest/gtest.h>

RecordingPrompter::~RecordingPrompter() {
    // Runs when the test's fixture or local prompter goes out of scope, so a box that the code
    // never raised still fails the test.
    EXPECT_TRUE(Answers.empty()) << Answers.size() << " scripted answer(s) left unused";
}

void RecordingPrompter::Script(std::initializer_list<MsgAnswer> answers) {
    // Appends rather than replaces, so a test can script more answers partway through while
    // earlier ones are still queued.
    Answers.insert(Answers.end(), answers.begin(), answers.end());
}

MsgAnswer RecordingPrompter::Ask(const std::string& text, const std::string& caption,
                                 MsgButtons buttons, MsgIcon icon) {
    // Recorded before the queue is checked, so an unscripted box still shows in Boxes next to the
    // failure.
    Boxes.push_back({text, caption, buttons, icon});
    if (Answers.empty()) {
        ADD_FAILURE() << "unscripted box: [" << caption << "] " << text;
        // Cancel lets the code under test continue after the failure instead of crashing or
        // hanging.
        return MsgAnswer::Cancel;
    }
    MsgAnswer answer = Answers.front();
    Answers.pop_front();
    return answer;
}

namespace {
std::string Indexed(const char* name, unsigned index) {
    // For example, Indexed("UpdateRackLabel", 3) gives "UpdateRackLabel(3)", the form that tests
    // compare against Calls.
    return std::string(name) + "(" + std::to_string(index) + ")";
}
} // namespace

void RecordingNotifications::MarkModified() {
    // The counter lets a test check how many times the model was marked modified without searching
    // Calls.
    ++ModifiedCount;
    Calls.push_back("MarkModified");
}
void RecordingNotifications::RefreshTitle() {
    Calls.push_back("RefreshTitle");
}
void RecordingNotifications::RebuildTree() {
    Calls.push_back("RebuildTree");
}
void RecordingNotifications::RefreshTreeLabels() {
    Calls.push_back("RefreshTreeLabels");
}
void RecordingNotifications::InsertPartialRackItem(unsigned segIndex) {
    Calls.push_back(Indexed("InsertPartialRackItem", segIndex));
}
void RecordingNotifications::UpdateRootLabel() {
    Calls.push_back("UpdateRootLabel");
}
void RecordingNotifications::UpdateRackLabel(unsigned rack) {
    Calls.push_back(Indexed("UpdateRackLabel", rack));
}
void RecordingNotifications::UpdatePartialRackLabel(unsigned segIndex) {
    Calls.push_back(Indexed("UpdatePartialRackLabel", segIndex));
}
void RecordingNotifications::UpdateModuleLabel(unsigned btIndex) {
    Calls.push_back(Indexed("UpdateModuleLabel", btIndex));
}
void RecordingNotifications::DeleteRackItem(unsigned rack) {
    Calls.push_back(Indexed("DeleteRackItem", rack));
}
void RecordingNotifications::DeletePartialRackItem(unsigned segIndex) {
    Calls.push_back(Indexed("DeletePartialRackItem", segIndex));
}
void RecordingNotifications::DeleteModuleItem(unsigned btIndex) {
    Calls.push_back(Indexed("DeleteModuleItem", btIndex));
}

bool RecordingNotifications::Contains(const std::string& call) const {
    // Matches a whole entry only, so "UpdateRackLabel" does not match "UpdateRackLabel(1)".
    return std::find(Calls.begin(), Calls.end(), call) != Calls.end();
}
