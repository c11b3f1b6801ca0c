// The template check after a project was read: each present module's
// template is looked up, failures are asked Abort/Retry/Ignore in BtIndex
// order. The cache is the command line's, which reads a file once a run:
// only Retry reads it again.

#include "ProjectTemplateCheck.h"
#include "Addressing.h"
#include "support/ModelInvariants.h"
#include "support/RecordingShell.h"
#include "support/TempFolder.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The field is zeroed first, so a shorter name keeps NULs after it. At most the field's size is
// copied, so a name exactly that long leaves no NUL, which the last test relies on. BtFlags is
// replaced, not or-ed, so only the present flag is set.
void PutModule(RioConfigModel& model, unsigned btIndex, const char* type) {
    BtModRec& rec = model.Cfg.BtMod[btIndex];
    std::memset(rec.Type, 0, sizeof(rec.Type));
    std::memcpy(rec.Type, type, std::min<std::size_t>(std::strlen(type), sizeof(rec.Type)));
    rec.BtFlags = BtFlagPresent;
}

// The text ends in CRLF, as the loader's open-failure message does, and the failure boxes compare
// equal to it whole.
RecordedBox FailureBox(const std::string& fileName) {
    return {"Unable to Open BtModule Template File " + fileName + "\r\n", "BT Module Template",
            MsgButtons::AbortRetryIgnore, MsgIcon::Exclamation};
}

// Each test gets its own folder, an empty model, a cache that reads a file once per run, and a
// prompter that records every box.
class ProjectTemplateCheck : public testing::Test {
  protected:
    TempFolder Folder;
    std::unique_ptr<RioConfigModel> Model = MakeEmptyModel();
    TemplateCache Templates{TemplateFreshness::OncePerRun};
    RecordingPrompter Prompter;
};

TEST_F(ProjectTemplateCheck, LoadsEveryPresentModuleWithoutAsking) {
    Folder.Write("Good.BtModTpl", "BtrLen=4\n");
    PutModule(*Model, BtIndex(0, 0, 0), "Good");
    PutModule(*Model, BtIndex(62, 7, 1), "Good");
    // A Type without the present flag is no module and is not looked at.
    std::strcpy(Model->Cfg.BtMod[5].Type, "Missing");
    EXPECT_EQ(CheckProjectTemplates(*Model, Folder.Path(), Templates, Prompter),
              TemplateCheckResult::Completed);
    EXPECT_TRUE(Prompter.Boxes.empty());
    // Both present modules share the type "Good", so the cache holds one entry. The unflagged
    // "Missing" added none and caused no box.
    EXPECT_EQ(Templates.Size(), 1u);
    EXPECT_EQ(Templates.Find(Folder.Path(), "Good").Template->BtrLen, 4);
}

// The modules are put in out of order; the boxes follow BtIndex instead, with First at (0,1,0)
// before Second at (3,2,1). The module that loads raises no box.
TEST_F(ProjectTemplateCheck, IgnoreGoesOnWithTheNextModuleInBtIndexOrder) {
    Folder.Write("Good.BtModTpl", "BtrLen=4\n");
    PutModule(*Model, BtIndex(3, 2, 1), "Second");
    PutModule(*Model, BtIndex(0, 1, 0), "First");
    PutModule(*Model, BtIndex(1, 0, 0), "Good");
    Prompter.Script({MsgAnswer::Ignore, MsgAnswer::Ignore});
    EXPECT_EQ(CheckProjectTemplates(*Model, Folder.Path(), Templates, Prompter),
              TemplateCheckResult::Completed);
    ASSERT_EQ(Prompter.Boxes.size(), 2u);
    EXPECT_EQ(Prompter.Boxes[0], FailureBox("First.BtModTpl"));
    EXPECT_EQ(Prompter.Boxes[1], FailureBox("Second.BtModTpl"));
}

// Neither template file exists, but after Abort on the first one the second is never asked about.
TEST_F(ProjectTemplateCheck, AbortEndsTheCheckAtOnce) {
    PutModule(*Model, 0, "First");
    PutModule(*Model, 1, "Second");
    Prompter.Script({MsgAnswer::Abort});
    EXPECT_EQ(CheckProjectTemplates(*Model, Folder.Path(), Templates, Prompter),
              TemplateCheckResult::Aborted);
    ASSERT_EQ(Prompter.Boxes.size(), 1u);
    EXPECT_EQ(Prompter.Boxes[0], FailureBox("First.BtModTpl"));
}

// The box carries the loader's parse error for the value out of 0-15 and its line number, not the
// open failure.
TEST_F(ProjectTemplateCheck, ParseErrorsAreAskedWithTheirLine) {
    Folder.Write("Bad.BtModTpl", "BtrLen=4\nShift=16\n");
    PutModule(*Model, 7, "Bad");
    Prompter.Script({MsgAnswer::Ignore});
    EXPECT_EQ(CheckProjectTemplates(*Model, Folder.Path(), Templates, Prompter),
              TemplateCheckResult::Completed);
    ASSERT_EQ(Prompter.Boxes.size(), 1u);
    EXPECT_EQ(Prompter.Boxes[0].Text, "Error: Shift Invalid '16' (0-15) - Line 2\r\n");
}

// Answers by running an action first, as a user who fixes the file and then
// presses Retry.
class ActingPrompter : public Prompter {
  public:
    // Act runs once for each question, so it can change the folder before the answer is returned.
    std::function<MsgAnswer()> Act;
    int Asked = 0;
    MsgAnswer Ask(const std::string&, const std::string&, MsgButtons, MsgIcon) override {
        ++Asked;
        return Act();
    }
};

// The file is missing at the first lookup. Act writes it and answers Retry, the reread finds it,
// and Asked staying 1 shows no second question came.
TEST_F(ProjectTemplateCheck, RetryLoadsTheSameTemplateAgain) {
    PutModule(*Model, 9, "Late");
    ActingPrompter prompter;
    prompter.Act = [&] {
        Folder.Write("Late.BtModTpl", "BtwLen=6\n");
        return MsgAnswer::Retry;
    };
    EXPECT_EQ(CheckProjectTemplates(*Model, Folder.Path(), Templates, prompter),
              TemplateCheckResult::Completed);
    EXPECT_EQ(prompter.Asked, 1);
    EXPECT_EQ(Templates.Find(Folder.Path(), "Late").Template->BtwLen, 6);
}

// ModuleTypeName stops at the end of the 16-byte field. Even with a matching file present, the
// lookup fails and asks with the open-failure box.
TEST_F(ProjectTemplateCheck, TypeFillingTheWholeFieldIsReadWithinIt) {
    Folder.Write("0123456789abcdef.BtModTpl", "BtrLen=1\n");
    PutModule(*Model, 0, "0123456789abcdef"); // 16 characters, no NUL in the field
    EXPECT_EQ(ModuleTypeName(*Model, 0), "0123456789abcdef");
    Prompter.Script({MsgAnswer::Ignore});
    EXPECT_EQ(CheckProjectTemplates(*Model, Folder.Path(), Templates, Prompter),
              TemplateCheckResult::Completed);
    ASSERT_EQ(Prompter.Boxes.size(), 1u);
    EXPECT_EQ(Prompter.Boxes[0], FailureBox("0123456789abcdef.BtModTpl"));
}

} // namespace
