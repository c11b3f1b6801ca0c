// The template cache: a file read once and shared, read again when it
// changed (Corvane) or only when the user retries (corvane-cli), the
// loader's messages word for word, and lookups from several threads at once.

#include "TemplateCache.h"
#include "TemplateLoader.h"
#include "support/TempFolder.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(TemplateCache, GivesTheLoadersMessagesWordForWord) {
    TempFolder folder;
    folder.Write("Bad.BtModTpl", "BtrLen=4\r\nShift=16\r\n");
    std::filesystem::create_directories(folder.Path() + "/Dir.BtModTpl");
    for (TemplateFreshness freshness :
         {TemplateFreshness::OncePerRun, TemplateFreshness::EveryLookup}) {
        TemplateCache cache{freshness};
        for (const char* name : {"Bad", "Missing", "Dir", "../Bad", "", "0123456789abcdef"}) {
            SCOPED_TRACE(name);
            BtModTemplate loaded;
            const std::string expected = LoadBtModTemplate(folder.Path(), name, loaded);
            ASSERT_NE(expected, "");
            for (int lookup = 0; lookup < 2; ++lookup) {
                const TemplateLookup found = cache.Find(folder.Path(), name);
                EXPECT_EQ(found.Error, expected);
                EXPECT_EQ(found.Template, nullptr);
            }
            EXPECT_EQ(cache.Reread(folder.Path(), name).Error, expected);
        }
    }
}

TEST(TemplateCache, HandsOutOneTemplatePerFileAsTheLoaderReadsIt) {
    TempFolder folder;
    folder.Write("AI4.BtModTpl", "Desc=\"Analog in\"\r\nBtrLen=6 BtwLen=2 CfgLen=3\r\n"
                                 "ParmDesc=\"Range\" Select=\"0-10V\",1 Select=\"4-20mA\",2 "
                                 "ParmEnd\r\n");
    folder.Write("AO2.BtModTpl", "BtwLen=2\r\n");
    TemplateCache cache{TemplateFreshness::EveryLookup};
    const TemplateLookup first = cache.Find(folder.Path(), "AI4");
    ASSERT_EQ(first.Error, "");
    BtModTemplate loaded;
    ASSERT_EQ(LoadBtModTemplate(folder.Path(), "AI4", loaded), "");
    EXPECT_TRUE(*first.Template == loaded);
    EXPECT_EQ(cache.Find(folder.Path(), "AI4").Template, first.Template);
    EXPECT_EQ(cache.Find(folder.Path(), "AO2").Template->BtwLen, 2);
    EXPECT_EQ(cache.Size(), 2u);
}

TEST(TemplateCache, ReadOncePerRunKeepsTheFileAsFirstReadUntilARetry) {
    TempFolder folder;
    folder.Write("T.BtModTpl", "BtrLen=1\r\n");
    TemplateCache cache{TemplateFreshness::OncePerRun};
    const TemplateLookup first = cache.Find(folder.Path(), "T");
    folder.Write("T.BtModTpl", "BtrLen=22\r\n");
    EXPECT_EQ(cache.Find(folder.Path(), "T").Template, first.Template);
    EXPECT_EQ(cache.Reread(folder.Path(), "T").Template->BtrLen, 22);
    // The file read again is the one every pass gets from then on.
    EXPECT_EQ(cache.Find(folder.Path(), "T").Template->BtrLen, 22);
    EXPECT_EQ(first.Template->BtrLen, 1); // what a pass holds stays as it was

    EXPECT_NE(cache.Find(folder.Path(), "Late").Error, "");
    folder.Write("Late.BtModTpl", "BtrLen=3\r\n");
    EXPECT_NE(cache.Find(folder.Path(), "Late").Error, "");
    EXPECT_EQ(cache.Reread(folder.Path(), "Late").Template->BtrLen, 3);
}

TEST(TemplateCache, CheckingEachLookupReadsAChangedFileAgain) {
    TempFolder folder;
    const std::string path = folder.Path() + "/T.BtModTpl";
    folder.Write("T.BtModTpl", "BtrLen=1\r\n");
    TemplateCache cache{TemplateFreshness::EveryLookup};
    const TemplateLookup first = cache.Find(folder.Path(), "T");
    ASSERT_EQ(first.Error, "");

    // Rewritten in place with another size.
    folder.Write("T.BtModTpl", "BtrLen=12\r\n");
    const TemplateLookup rewritten = cache.Find(folder.Path(), "T");
    EXPECT_EQ(rewritten.Template->BtrLen, 12);

    // Same size, only the modification time moved.
    folder.Write("T.BtModTpl", "BtrLen=13\r\n");
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                               std::chrono::seconds(5));
    EXPECT_EQ(cache.Find(folder.Path(), "T").Template->BtrLen, 13);

    // Replaced by another file of the same size and time: a new inode.
    const auto time = std::filesystem::last_write_time(path);
    folder.Write("New.BtModTpl", "BtrLen=14\r\n");
    std::filesystem::last_write_time(folder.Path() + "/New.BtModTpl", time);
    std::filesystem::rename(folder.Path() + "/New.BtModTpl", path);
    EXPECT_EQ(cache.Find(folder.Path(), "T").Template->BtrLen, 14);

    // Gone, then back.
    std::filesystem::remove(path);
    EXPECT_EQ(cache.Find(folder.Path(), "T").Error,
              "Unable to Open BtModule Template File T.BtModTpl\r\n");
    folder.Write("T.BtModTpl", "BtrLen=5\r\n");
    EXPECT_EQ(cache.Find(folder.Path(), "T").Template->BtrLen, 5);

    // Unchanged: the same template, not read again.
    const TemplateLookup kept = cache.Find(folder.Path(), "T");
    EXPECT_EQ(cache.Find(folder.Path(), "T").Template, kept.Template);
}

TEST(TemplateCache, FoldersAreKeptApart) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() + "/two");
    folder.Write("T.BtModTpl", "BtrLen=1\r\n");
    folder.Write("two/T.BtModTpl", "BtrLen=2\r\n");
    TemplateCache cache{TemplateFreshness::OncePerRun};
    EXPECT_EQ(cache.Find(folder.Path(), "T").Template->BtrLen, 1);
    EXPECT_EQ(cache.Find(folder.Path() + "/two", "T").Template->BtrLen, 2);
}

// A window's worker and a plant's jobs look up at once while the file is
// replaced, as editors save: every lookup gets a whole template, one of those
// written. (A file rewritten in place can be read half old, half new by any
// reader, so the writer here replaces it whole.)
TEST(TemplateCache, LookupsFromSeveralThreadsGetWholeTemplates) {
    TempFolder folder;
    folder.Write("T.BtModTpl", "BtrLen=1 BtwLen=1\r\n");
    folder.Write("U.BtModTpl", "BtrLen=9\r\n");
    TemplateCache cache{TemplateFreshness::EveryLookup};
    std::atomic<bool> wrong{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                const TemplateLookup t = cache.Find(folder.Path(), "T");
                const TemplateLookup u = cache.Find(folder.Path(), "U");
                if (!t.Template || (t.Template->BtrLen != t.Template->BtwLen) || !u.Template ||
                    u.Template->BtrLen != 9) {
                    wrong = true;
                }
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        folder.Write("T.new", i % 2 ? "BtrLen=1 BtwLen=1\r\n" : "BtrLen=22 BtwLen=22\r\n");
        std::filesystem::rename(folder.Path() + "/T.new", folder.Path() + "/T.BtModTpl");
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_FALSE(wrong);
}

} // namespace
