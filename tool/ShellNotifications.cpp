#include "ShellNotifications.h"

#include "BlockMapView.h"
#include "CorvaneDoc.h"
#include "IoView.h"

void ShellNotifications::MarkModified() {
    TellBlockMap();
    ++markCount_;
    if (doc_) {
        doc_->MarkModified();
    }
}
void ShellNotifications::RefreshTitle() {
    TellBlockMap();
    if (doc_) {
        doc_->RefreshTitle();
    }
}
void ShellNotifications::RebuildTree() {
    TellBlockMap();
    if (view_) {
        view_->RebuildTree();
    }
}
void ShellNotifications::RefreshTreeLabels() {
    TellBlockMap();
    if (view_) {
        view_->RefreshTreeLabels();
    }
}
void ShellNotifications::InsertPartialRackItem(unsigned segIndex) {
    TellBlockMap();
    if (view_) {
        view_->InsertPartialRackItem(segIndex);
    }
}
void ShellNotifications::UpdateRootLabel() {
    TellBlockMap();
    if (view_) {
        view_->UpdateRootLabel();
    }
}
void ShellNotifications::UpdateRackLabel(unsigned rack) {
    TellBlockMap();
    if (view_) {
        view_->UpdateRackLabel(rack);
    }
}
void ShellNotifications::UpdatePartialRackLabel(unsigned segIndex) {
    TellBlockMap();
    if (view_) {
        view_->UpdatePartialRackLabel(segIndex);
    }
}
void ShellNotifications::UpdateModuleLabel(unsigned btIndex) {
    TellBlockMap();
    if (view_) {
        view_->UpdateModuleLabel(btIndex);
    }
}
void ShellNotifications::DeleteRackItem(unsigned rack) {
    TellBlockMap();
    if (view_) {
        view_->DeleteRackItem(rack);
    }
}
void ShellNotifications::DeletePartialRackItem(unsigned segIndex) {
    TellBlockMap();
    if (view_) {
        view_->DeletePartialRackItem(segIndex);
    }
}
void ShellNotifications::DeleteModuleItem(unsigned btIndex) {
    TellBlockMap();
    if (view_) {
        view_->DeleteModuleItem(btIndex);
    }
}

void ShellNotifications::TellBlockMap() {
    if (blockMap_) {
        blockMap_->ModelChanged();
    }
}
