/*
 * Keeps an undo/redo history of RioConfigModel as XOR deltas over a fixed set of byte ranges of
 * the model, built once on first use. current_ holds those bytes as they stand at position_.
 * Record and RecordNewDocument encode the change from current_ to the edited model, drop any redo
 * steps and copy the model's tracked bytes into current_. Undo and Redo XOR a step into current_
 * and copy the result back to the caller's model. Saved positions are shifted or swapped along the
 * way, so IsAtSaved stays right as steps are dropped or cross a document change.
 */
#include "UndoHistory.h"

#include "BlockMapping.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// A stretch of bytes within RioConfigModel, as a byte offset from its start and a length.
struct ByteRange {
    std::size_t Offset;
    std::size_t Size;
};

// Two ranges per BT module record (its configuration offset is left out),
// a few for the rest; neighbours are joined.
inline constexpr std::size_t MaxTrackedRanges = BtCount * 2 + 8;

// Count is how many Ranges are used; Bytes is the sum of all their sizes, which is also the exact
// size of a dense delta.
struct RangeTable {
    ByteRange Ranges[MaxTrackedRanges];
    std::size_t Count = 0;
    std::size_t Bytes = 0;
};

// Only the last range is checked for joining, so ranges added in rising order merge: (100, 8) then
// (108, 4) become (100, 12). Bytes grows whether or not a join happens.
void AddRange(RangeTable& table, std::size_t offset, std::size_t size) {
    table.Bytes += size;
    if (table.Count > 0) {
        ByteRange& last = table.Ranges[table.Count - 1];
        if (last.Offset + last.Size == offset) {
            last.Size += size;
            return;
        }
    }
    table.Ranges[table.Count++] = {offset, size};
}

// Offsets within RioConfigModel of every byte the history keeps.
RangeTable BuildTrackedRanges() {
    RangeTable table;
    const std::size_t cfg = offsetof(RioConfigModel, Cfg);
    for (unsigned i = 0; i < BtCount; ++i) {
        // Each record adds the bytes before CfgDataOfs and those from BtrTme to its end. The tail
        // of record i is therefore next to the head of record i+1, and AddRange joins them into
        // one range.
        const std::size_t rec = cfg + offsetof(RioCfg, BtMod) + i * sizeof(BtModRec);
        AddRange(table, rec, offsetof(BtModRec, CfgDataOfs));
        AddRange(table, rec + offsetof(BtModRec, BtrTme),
                 sizeof(BtModRec) - offsetof(BtModRec, BtrTme));
    }
    // Everything from BtMapTbl up to, but not including, CfgWordCount.
    AddRange(table, cfg + offsetof(RioCfg, BtMapTbl),
             offsetof(RioCfg, CfgWordCount) - offsetof(RioCfg, BtMapTbl));
    // Everything from BaudCode up to, but not including, CfgCheck.
    AddRange(table, cfg + offsetof(RioCfg, BaudCode),
             offsetof(RioCfg, CfgCheck) - offsetof(RioCfg, BaudCode));
    AddRange(table, offsetof(RioConfigModel, CfgDataTbl), sizeof RioConfigModel::CfgDataTbl);
    AddRange(table, offsetof(RioConfigModel, RackGrpMask), sizeof RioConfigModel::RackGrpMask);
    AddRange(table, offsetof(RioConfigModel, SegGrpMask), sizeof RioConfigModel::SegGrpMask);
    AddRange(table, offsetof(RioConfigModel, InpUsed), sizeof RioConfigModel::InpUsed);
    AddRange(table, offsetof(RioConfigModel, OutUsed), sizeof RioConfigModel::OutUsed);
    return table;
}

const RangeTable& TrackedRanges() {
    // A function-local static, built on the first call and shared by every later encode, decode
    // and copy.
    static const RangeTable table = BuildTrackedRanges();
    return table;
}

const std::uint8_t* BytesOf(const RioConfigModel& model) {
    return reinterpret_cast<const std::uint8_t*>(&model);
}
std::uint8_t* BytesOf(RioConfigModel& model) {
    return reinterpret_cast<std::uint8_t*>(&model);
}

// Bytes outside the tracked ranges in `to` are left as they were, so fields such as the BlockInUse
// flags are not touched.
void CopyTracked(const RioConfigModel& from, RioConfigModel& to) {
    const RangeTable& table = TrackedRanges();
    for (std::size_t r = 0; r < table.Count; ++r) {
        const ByteRange& range = table.Ranges[r];
        std::memcpy(BytesOf(to) + range.Offset, BytesOf(from) + range.Offset, range.Size);
    }
}

// A run is stored as its offset and length (32 bits each) and then its
// bytes; equal stretches up to that header's size stay inside a run, since
// starting a new run would cost as much.
inline constexpr std::size_t RunHeaderBytes = 8;

// Returns end when a and b agree over all of [from, end).
std::size_t FirstDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t from,
                            std::size_t end) {
    // Most of the project is unchanged by a step: skip it a cache line at a time.
    constexpr std::size_t Chunk = 64;
    // Whole 64-byte chunks are compared first; the byte loop below then finds the exact position
    // within the chunk that differs, or finishes a tail shorter than a chunk.
    while (from + Chunk <= end && std::memcmp(a + from, b + from, Chunk) == 0) {
        from += Chunk;
    }
    while (from < end && a[from] == b[from]) {
        ++from;
    }
    return from;
}

// The header goes out in native byte order, as two 32-bit values, followed by the XOR of a and b
// for the length bytes starting at offset.
void AppendRun(std::vector<std::uint8_t>& delta, const std::uint8_t* a, const std::uint8_t* b,
               std::size_t offset, std::size_t length) {
    const std::uint32_t header[2] = {static_cast<std::uint32_t>(offset),
                                     static_cast<std::uint32_t>(length)};
    const std::size_t at = delta.size();
    delta.resize(at + RunHeaderBytes + length);
    std::memcpy(delta.data() + at, header, RunHeaderBytes);
    std::uint8_t* out = delta.data() + at + RunHeaderBytes;
    for (std::size_t i = 0; i < length; ++i) {
        out[i] = a[offset + i] ^ b[offset + i];
    }
}

// Every kept byte's XOR in range order: never larger than the project.
void EncodeDense(const std::uint8_t* a, const std::uint8_t* b, std::vector<std::uint8_t>& delta) {
    const RangeTable& table = TrackedRanges();
    delta.resize(table.Bytes);
    std::size_t k = 0;
    for (std::size_t r = 0; r < table.Count; ++r) {
        const ByteRange& range = table.Ranges[r];
        for (std::size_t i = range.Offset; i < range.Offset + range.Size; ++i) {
            // k runs through the ranges in table order; XorDelta's dense branch walks them in the
            // same order, so the two must stay in step.
            delta[k++] = a[i] ^ b[i];
        }
    }
}

// The changes from one project to the other; false when there are none.
bool EncodeDelta(const RioConfigModel& from, const RioConfigModel& to,
                 std::vector<std::uint8_t>& delta, bool& dense) {
    // Runs are found range by range, and no run crosses the end of a range.
    const RangeTable& table = TrackedRanges();
    const std::uint8_t* a = BytesOf(from);
    const std::uint8_t* b = BytesOf(to);
    delta.clear();
    dense = false;
    for (std::size_t r = 0; r < table.Count; ++r) {
        const std::size_t end = table.Ranges[r].Offset + table.Ranges[r].Size;
        std::size_t pos = table.Ranges[r].Offset;
        while ((pos = FirstDifference(a, b, pos, end)) < end) {
            std::size_t last = pos;
            // The run is extended over equal gaps of up to RunHeaderBytes bytes. With differences
            // at 10, 15 and 30, the scan takes 15 (gap 5), stops at 24 (gap 9) and emits 10..15 as
            // one run of 6; the next search then starts at 16 and finds 30.
            for (std::size_t i = pos + 1; i < end && i - last <= RunHeaderBytes; ++i) {
                if (a[i] != b[i]) {
                    last = i;
                }
            }
            AppendRun(delta, a, b, pos, last + 1 - pos);
            pos = last + 1;
            // Once the runs outgrow the dense form, which always takes exactly table.Bytes, the
            // whole delta is rebuilt dense. This only happens after a run was added, so true is
            // correct here.
            if (delta.size() > table.Bytes) {
                dense = true;
                EncodeDense(a, b, delta);
                delta.shrink_to_fit();
                return true;
            }
        }
    }
    // Trimmed so that Delta's capacity, which StepBytes counts against the budget, matches what is
    // stored.
    delta.shrink_to_fit();
    return !delta.empty();
}

// XOR undoes itself: applying a delta to the "from" bytes gives the "to" bytes and the reverse, so
// one delta serves both undo and redo.
void XorDelta(const std::vector<std::uint8_t>& delta, bool dense, RioConfigModel& model) {
    std::uint8_t* bytes = BytesOf(model);
    if (dense) {
        const RangeTable& table = TrackedRanges();
        std::size_t k = 0;
        for (std::size_t r = 0; r < table.Count; ++r) {
            const ByteRange& range = table.Ranges[r];
            for (std::size_t i = range.Offset; i < range.Offset + range.Size; ++i) {
                bytes[i] ^= delta[k++];
            }
        }
        return;
    }
    std::size_t at = 0;
    // Runs are read until fewer than a header's worth of bytes remain; each run advances by its
    // header plus its length.
    while (at + RunHeaderBytes <= delta.size()) {
        std::uint32_t header[2];
        std::memcpy(header, delta.data() + at, RunHeaderBytes);
        const std::uint8_t* run = delta.data() + at + RunHeaderBytes;
        for (std::uint32_t i = 0; i < header[1]; ++i) {
            bytes[header[0] + i] ^= run[i];
        }
        at += RunHeaderBytes + header[1];
    }
}

} // namespace

UndoHistory::UndoHistory(std::size_t memoryBudget)
    : budget_(memoryBudget), current_(std::make_unique<RioConfigModel>()) {
    // current_ starts as a cleared model; Reset replaces its tracked bytes with the project
    // actually opened.
    ClearModel(*current_, nullptr);
}

UndoHistory::~UndoHistory() = default;

void UndoHistory::Reset(const RioConfigModel& model, const UndoPoint& point) {
    steps_.clear();
    stepBytes_ = 0;
    position_ = 0;
    savedPosition_ = 0;
    // savedPosition_ and position_ are both 0 here, so IsAtSaved is true right after a reset.
    CopyTracked(model, *current_);
    before_ = point;
}

void UndoHistory::Begin(const UndoPoint& before) {
    before_ = before;
}

bool UndoHistory::MakeStep(const std::string& label, const RioConfigModel& model,
                           const UndoPoint& after, bool marksModified, Step& step) {
    // The delta is always taken against current_, the project at position_, so a step holds
    // exactly the change since the previous one.
    const bool changed = EncodeDelta(*current_, model, step.Delta, step.Dense);
    const bool telva2Changed = before_.Telva2 != after.Telva2;
    step.Label = label;
    step.MarksModified = marksModified;
    step.Before = before_;
    step.After = after;
    // before_ moves on even when nothing changed, so the next step's Before is this After unless
    // Begin is called first.
    before_ = after;
    return changed || telva2Changed;
}

void UndoHistory::AddStep(const RioConfigModel& model, Step step) {
    // A new step after undo: what was undone cannot come back, nor can a
    // saved state among it.
    while (steps_.size() > position_) {
        // Steps at and beyond position_ are the undone ones; stepBytes_ is reduced for each before
        // it is dropped.
        stepBytes_ -= StepBytes(steps_.back());
        steps_.pop_back();
    }
    if (savedPosition_ != NoSavedPosition && savedPosition_ > position_) {
        savedPosition_ = NoSavedPosition;
    }
    // current_ must follow the model at once, or the next delta would include this step's change a
    // second time.
    CopyTracked(model, *current_);
    stepBytes_ += StepBytes(step);
    steps_.push_back(std::move(step));
    ++position_;
    // Trimming comes last, so the step just added counts against the budget and may push out older
    // ones.
    DropOldestSteps();
}

bool UndoHistory::Record(const std::string& label, const RioConfigModel& model,
                         const UndoPoint& after, bool marksModified) {
    Step step;
    if (!MakeStep(label, model, after, marksModified, step)) {
        return false;
    }
    AddStep(model, std::move(step));
    return true;
}

bool UndoHistory::RecordNewDocument(const std::string& label, const RioConfigModel& model,
                                    const UndoPoint& after, bool savedAfter) {
    Step step;
    const bool changed = MakeStep(label, model, after, true, step);
    // changed already includes a TELVA2 change, so no step is made only when project, TELVA2 and
    // file all match.
    if (!changed && step.Before.Document == after.Document) {
        // The same project under the same name: it only counts as saved or not.
        if (savedAfter) {
            MarkSaved();
        }
        return false;
    }
    step.NewDocument = true;
    AddStep(model, std::move(step));
    // The new document's saved position, and the old one's kept with the step.
    steps_.back().SavedBefore = savedPosition_;
    savedPosition_ = savedAfter ? position_ : NoSavedPosition;
    return true;
}

std::string UndoHistory::UndoLabel() const {
    return CanUndo() ? steps_[position_ - 1].Label : std::string();
}

std::string UndoHistory::RedoLabel() const {
    return CanRedo() ? steps_[position_].Label : std::string();
}

// Undo takes back steps_[position_ - 1]; setting before_ to the restored point lets the next
// Record describe its Before as what the user now sees.
bool UndoHistory::Undo(RioConfigModel& model, UndoPoint& point) {
    if (!CanUndo()) {
        return false;
    }
    Step& step = steps_[position_ - 1];
    ApplyStep(step, model);
    --position_;
    point.Tree = step.Before.Tree;
    // TELVA2 is restored only by a step that changed it; otherwise the caller's value stays.
    if (step.Before.Telva2 != step.After.Telva2) {
        point.Telva2 = step.Before.Telva2;
    }
    if (step.NewDocument) {
        point.Document = step.Before.Document;
        // The two documents' saved positions swap: the one being left is stored in the step, and
        // the one returned to becomes current.
        step.SavedAfter = savedPosition_;
        savedPosition_ = step.SavedBefore;
    }
    before_ = point;
    return true;
}

// Redo mirrors Undo: it takes steps_[position_], applies it forward and swaps the saved positions
// the other way.
bool UndoHistory::Redo(RioConfigModel& model, UndoPoint& point) {
    if (!CanRedo()) {
        return false;
    }
    Step& step = steps_[position_];
    ApplyStep(step, model);
    ++position_;
    point.Tree = step.After.Tree;
    if (step.Before.Telva2 != step.After.Telva2) {
        point.Telva2 = step.After.Telva2;
    }
    if (step.NewDocument) {
        point.Document = step.After.Document;
        step.SavedBefore = savedPosition_;
        savedPosition_ = step.SavedAfter;
    }
    before_ = point;
    return true;
}

void UndoHistory::MarkSaved() {
    savedPosition_ = position_;
}

bool UndoHistory::IsAtSaved() const {
    if (savedPosition_ == NoSavedPosition) {
        return false;
    }
    // Only steps with MarksModified break the saved state: saved at 2 and position at 4, with
    // steps 2 and 3 both unmarked, still counts as saved.
    const std::size_t from = std::min(savedPosition_, position_);
    const std::size_t to = std::max(savedPosition_, position_);
    for (std::size_t i = from; i < to; ++i) {
        if (steps_[i].MarksModified) {
            return false;
        }
    }
    return true;
}

std::size_t UndoHistory::MemoryBytes() const {
    // The full model copy held by current_ is counted, not only the tracked bytes.
    return sizeof *this + sizeof *current_ + stepBytes_;
}

std::size_t UndoHistory::StepBytes(const Step& step) {
    // Capacities, not sizes, since that is what the strings and the vector actually hold in
    // memory.
    return sizeof step + step.Delta.capacity() + step.Label.capacity() +
           step.Before.Document.capacity() + step.After.Document.capacity();
}

// The step's changes toggled on the current copy, which then becomes the
// project; the cached block flags follow the restored mappings.
void UndoHistory::ApplyStep(const Step& step, RioConfigModel& model) {
    // current_ is updated first, and the model is then copied from it; the model's untracked bytes
    // are left alone, and ComputeBlocksInUse rebuilds the block flags from the restored bytes.
    XorDelta(step.Delta, step.Dense, *current_);
    CopyTracked(*current_, model);
    ComputeBlocksInUse(model);
}

void UndoHistory::DropOldestSteps() {
    const auto shifted = [](std::size_t position) {
        // A saved position of 0 referred to the state before the dropped step, which can no longer
        // be reached, so it becomes NoSavedPosition; any other position moves down one, for
        // example 3 to 2.
        return position == NoSavedPosition || position == 0 ? NoSavedPosition : position - 1;
    };
    // At least one step is always kept, even when that single step is over budget.
    while (MemoryBytes() > budget_ && steps_.size() > 1) {
        stepBytes_ -= StepBytes(steps_.front());
        steps_.pop_front();
        --position_;
        savedPosition_ = shifted(savedPosition_);
        for (Step& step : steps_) {
            if (step.NewDocument) {
                step.SavedBefore = shifted(step.SavedBefore);
                step.SavedAfter = shifted(step.SavedAfter);
            }
        }
    }
}
