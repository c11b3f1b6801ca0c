#include "ShellNotifications.h"

#include "CorvaneDoc.h"
#include "IoView.h"

void ShellNotifications::MarkModified() {
    ++markCount_;
    if (doc_) {
        doc_->MarkModified();
    }
}
void ShellNotifications::RefreshTitle() {
    if (doc_) {
        doc_->RefreshTitle();
    }
}
void ShellNotifications::RebuildTree() {
    if (view_) {
        view_->RebuildTree();
    }
}
void ShellNotifications::RefreshTreeLabels() {
    if (view_) {
        view_->RefreshTreeLabels();
    }
}
void ShellNotifications::InsertPartialRackItem(unsigned segIndex) {
    if (view_) {
        view_->InsertPartialRackItem(segIndex);
    }
}
void ShellNotifications::UpdateRootLabel() {
    if (view_) {
        view_->UpdateRootLabel();
    }
}
void ShellNotifications::UpdateRackLabel(unsigned rack) {
    if (view_) {
        view_->UpdateRackLabel(rack);
    }
}
void ShellNotifications::UpdatePartialRackLabel(unsigned segIndex) {
    if (view_) {
        view_->UpdatePartialRackLabel(segIndex);
    }
}
void ShellNotifications::UpdateModuleLabel(unsigned btIndex) {
    if (view_) {
        view_->UpdateModuleLabel(btIndex);
    }
}
void ShellNotifications::DeleteRackItem(unsigned rack) {
    if (view_) {
        view_->DeleteRackItem(rack);
    }
}
void ShellNotifications::DeletePartialRackItem(unsigned segIndex) {
    if (view_) {
        view_->DeletePartialRackItem(segIndex);
    }
}
void ShellNotifications::DeleteModuleItem(unsigned btIndex) {
    if (view_) {
        view_->DeleteModuleItem(btIndex);
    }
}
