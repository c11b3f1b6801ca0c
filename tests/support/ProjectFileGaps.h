#pragma once
// The one list of what a configuration image holds and a project file
// cannot carry. A project saved and reopened differs from the project in
// memory in these fields alone; each entry sets its field as the reopened
// project would hold it, so that two images compare equal when their
// projects save to the same file.
//
// A download fills some of them in afresh from what the file does carry
// (the packed configuration words, their offsets and count, the check
// pattern); the others it sends as the project holds them, so the module's
// image and the image of the project saved and reopened differ in those,
// and in the checksum, which sums them too.

#include "RioCfg.h"

#include <span>

// What a download does with the field.
enum class GapOnDownload {
    SentAsHeld,
    Refilled,       // computed afresh from what the file carries
    SummedWithGaps, // computed afresh from the whole image, the other gaps included
};

struct ProjectFileGap {
    const char* Name;
    GapOnDownload OnDownload;
    // Sets the field in an image as a project file read back would hold it.
    void (*Even)(RioCfg& cfg);
};

std::span<const ProjectFileGap> ProjectFileGaps();

enum class GapSet {
    All,                // images of projects that need not have been packed
    OfPackedImages,     // images as downloads send them: the gaps they do not refill
    RefilledByDownload, // what a download may change in the project
};

// Evens out the gaps of the set in cfg.
void EvenOutProjectFileGaps(RioCfg& cfg, GapSet set);
