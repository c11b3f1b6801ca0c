#pragma once
// The undo history of the one project. Each step keeps only the bytes the
// operation changed, as the exclusive-or of before and after, so one record
// serves undo and redo alike; the history keeps one copy of the project as
// it stands at the current step to find the changes against and to rebuild
// the neighbouring steps from. Has no opinion on what a step is called or
// how the tree is redrawn: those remain the shell's.
//
// What is kept is the project as the user edits it and the occupancy tables
// derived from it. Left out are the fields a download fills in on its way
// to the module (the packed configuration words with their offsets and
// count, the check pattern and sum) and the cached BlockInUse flags: they
// are recomputed from the rest whenever they are used, so filling them in
// is no edit.

#include "RioConfigModel.h"
#include "TreeViewState.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// What a step brings back besides the project: the tree as it was shown,
// the TELVA2 choice, which the scanner properties edit beside the project
// although it belongs to the application, and the file the project belongs
// to, which only a step that starts a new document changes.
struct UndoPoint {
    TreeViewState Tree;
    bool Telva2 = true;
    std::string Document; // the project file's path; "" for a new, untitled project

    bool operator==(const UndoPoint&) const = default;
};

// At least 100 steps of the largest project, each replacing all of it, fit.
inline constexpr std::size_t UndoMemoryBudget = 64u * 1024u * 1024u;

class UndoHistory {
  public:
    explicit UndoHistory(std::size_t memoryBudget = UndoMemoryBudget);
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Forgets every step: the project as it is now (new, opened, or just
    // replaced) is where undo stops, and it counts as saved.
    void Reset(const RioConfigModel& model, const UndoPoint& point);

    // Before an operation: the tree and TELVA2 that undoing it brings back.
    void Begin(const UndoPoint& before);
    // After the operation: a new step when the project or the TELVA2 choice
    // changed since the last step. marksModified: the operation marked the
    // document modified (checks that only name an unnamed project after the
    // module do not). Steps that were undone are dropped. False: no change.
    bool Record(const std::string& label, const RioConfigModel& model, const UndoPoint& after,
                bool marksModified);
    // After an operation that made the project a new document (after's
    // Document, saved when savedAfter): undoing the step brings back the
    // project before it, its file and its own saved state. No step when
    // neither the project, the file nor TELVA2 changed.
    bool RecordNewDocument(const std::string& label, const RioConfigModel& model,
                           const UndoPoint& after, bool savedAfter);

    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ < steps_.size(); }
    // The label of the step that Undo or Redo would take back or do again; "" when none.
    std::string UndoLabel() const;
    std::string RedoLabel() const;

    // The project as before the last step. point gets the tree as it was
    // then, and the TELVA2 choice and the document when the step changed
    // them (else they keep the values they came with). False when there is
    // nothing to undo.
    bool Undo(RioConfigModel& model, UndoPoint& point);
    // The project as after the next undone step; point as for Undo.
    bool Redo(RioConfigModel& model, UndoPoint& point);

    // The project as it stands was saved.
    void MarkSaved();
    // True when the project is as last saved or opened: no step that marks
    // the document modified lies between here and there.
    bool IsAtSaved() const;

    std::size_t StepCount() const { return steps_.size(); }
    std::size_t UndoCount() const { return position_; }
    // Everything the history holds, the current copy of the project included.
    std::size_t MemoryBytes() const;

  private:
    static constexpr std::size_t NoSavedPosition = static_cast<std::size_t>(-1);

    struct Step {
        std::string Label;
        std::vector<std::uint8_t> Delta; // runs of (offset, length, XOR bytes) or one dense XOR
        bool Dense = false;
        bool MarksModified = true;
        UndoPoint Before;
        UndoPoint After;
        // A step into a new document parts two documents, each with its own
        // saved position; the one not current is kept here, as it was last.
        bool NewDocument = false;
        std::size_t SavedBefore = NoSavedPosition;
        std::size_t SavedAfter = NoSavedPosition;
    };

    static std::size_t StepBytes(const Step& step);
    // A step of the project's changes since the last one; false when nothing changed.
    bool MakeStep(const std::string& label, const RioConfigModel& model, const UndoPoint& after,
                  bool marksModified, Step& step);
    void AddStep(const RioConfigModel& model, Step step);
    void ApplyStep(const Step& step, RioConfigModel& model);
    void DropOldestSteps();

    std::size_t budget_;
    std::unique_ptr<RioConfigModel> current_; // the project at position_
    std::deque<Step> steps_;
    std::size_t position_ = 0; // steps_[0 .. position_) are done
    // Where the current document was last saved; never beyond a step into
    // a new document on either side of position_.
    std::size_t savedPosition_ = 0;
    std::size_t stepBytes_ = 0;
    UndoPoint before_;
};
