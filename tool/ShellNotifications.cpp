/*
 * Passes each change notification on to the registered listeners, in the order they were added,
 * through Tell, which calls one lambda per listener. Every override forwards its arguments
 * unchanged. MarkModified also raises a counter first, which MarkCount reports. Listeners are held
 * by pointer and not owned, so each must be removed before it is destroyed.
 */
#include "ShellNotifications.h"

#include <algorithm>

void ShellNotifications::AddListener(ChangeNotifications& listener) {
    // There is no duplicate check: a listener added twice is told everything twice.
    listeners_.push_back(&listener);
}

void ShellNotifications::RemoveListener(ChangeNotifications& listener) {
    // Erase-remove drops every entry with this address; a listener that was never added leaves the
    // list unchanged.
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener),
                     listeners_.end());
}

void ShellNotifications::Tell(const std::function<void(ChangeNotifications&)>& notification) {
    for (ChangeNotifications* listener : listeners_) {
        notification(*listener);
    }
}

void ShellNotifications::MarkModified() {
    // The count is raised before the listeners hear of it, so it already includes this call while
    // they run.
    ++markCount_;
    Tell([](ChangeNotifications& l) { l.MarkModified(); });
}
void ShellNotifications::RefreshTitle() {
    Tell([](ChangeNotifications& l) { l.RefreshTitle(); });
}
void ShellNotifications::RebuildTree() {
    Tell([](ChangeNotifications& l) { l.RebuildTree(); });
}
void ShellNotifications::RefreshTreeLabels() {
    Tell([](ChangeNotifications& l) { l.RefreshTreeLabels(); });
}
void ShellNotifications::InsertPartialRackItem(unsigned segIndex) {
    Tell([segIndex](ChangeNotifications& l) { l.InsertPartialRackItem(segIndex); });
}
void ShellNotifications::UpdateRootLabel() {
    Tell([](ChangeNotifications& l) { l.UpdateRootLabel(); });
}
void ShellNotifications::UpdateRackLabel(unsigned rack) {
    Tell([rack](ChangeNotifications& l) { l.UpdateRackLabel(rack); });
}
void ShellNotifications::UpdatePartialRackLabel(unsigned segIndex) {
    Tell([segIndex](ChangeNotifications& l) { l.UpdatePartialRackLabel(segIndex); });
}
void ShellNotifications::UpdateModuleLabel(unsigned btIndex) {
    Tell([btIndex](ChangeNotifications& l) { l.UpdateModuleLabel(btIndex); });
}
void ShellNotifications::DeleteRackItem(unsigned rack) {
    Tell([rack](ChangeNotifications& l) { l.DeleteRackItem(rack); });
}
void ShellNotifications::DeletePartialRackItem(unsigned segIndex) {
    Tell([segIndex](ChangeNotifications& l) { l.DeletePartialRackItem(segIndex); });
}
void ShellNotifications::DeleteModuleItem(unsigned btIndex) {
    Tell([btIndex](ChangeNotifications& l) { l.DeleteModuleItem(btIndex); });
}
