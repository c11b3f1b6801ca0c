// The templates shipped beside the programs: each loads, the generic one is
// there, together they use every statement kind, and their parameters are
// sound (inside the configuration words, fields not overlapping, choices
// inside their field, default words inside the limits).

#include "TemplateFiles.h"
#include "TemplateLoader.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// SHIPPED_TEMPLATES_DIR comes from the build; the names are listed from that folder.
std::vector<std::string> ShippedNames() {
    return ListTemplateNames(SHIPPED_TEMPLATES_DIR);
}

TEST(ShippedTemplates, GenericTemplateIsThere) {
    auto tpl = std::make_unique<BtModTemplate>();
    // An empty message means the template loaded. The generic template declares no parameters.
    ASSERT_EQ(LoadBtModTemplate(SHIPPED_TEMPLATES_DIR, "BT-MODULE", *tpl), "");
    EXPECT_EQ(tpl->ParmCount, 0);
}

TEST(ShippedTemplates, EachLoadsAndIsSound) {
    std::vector<std::string> names = ShippedNames();
    ASSERT_GE(names.size(), 4u);
    auto tpl = std::make_unique<BtModTemplate>();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsTemplateNameUsable(name));
        ASSERT_EQ(LoadBtModTemplate(SHIPPED_TEMPLATES_DIR, name, *tpl), "");
        // For each configuration word, the bits already claimed by an earlier parameter's field or
        // sign bit; each new field is checked against it and then added.
        std::uint16_t used[TplMaxWords] = {};
        for (unsigned i = 0; i < tpl->ParmCount; ++i) {
            const BtModParm& p = tpl->Parms[i];
            SCOPED_TRACE(p.Desc);
            EXPECT_NE(p.Desc[0], '\0');
            EXPECT_LT(p.Ofs, tpl->CfgLen);
            EXPECT_NE(p.Mask, 0);
            // The shifted mask is cut to 16 bits, so shifting back gives the mask only if no bit
            // fell past bit 15. For example, mask 0xFF with shift 12 gives 0xF000, which shifts
            // back to 0xF, not 0xFF.
            auto field = static_cast<std::uint16_t>(p.Mask << p.Shift);
            EXPECT_EQ(field >> p.Shift, p.Mask) << "field runs past bit 15";
            EXPECT_EQ(used[p.Ofs] & field, 0) << "overlaps another parameter";
            used[p.Ofs] |= field;
            // A signed BCD value also claims one sign bit, placed by SgnOfs and SgnShift, possibly
            // in another word.
            if (p.Kind == ParmKindBcdSgn) {
                EXPECT_LT(p.SgnOfs, tpl->CfgLen);
                auto sign = static_cast<std::uint16_t>(1u << p.SgnShift);
                EXPECT_EQ(used[p.SgnOfs] & sign, 0) << "sign bit overlaps";
                used[p.SgnOfs] |= sign;
            }
            if (p.Kind == ParmKindSelect) {
                ASSERT_GT(p.SelCount, 0);
                bool defaultFound = false;
                // The field's value in the template's default configuration words; one of the
                // choices must equal it.
                std::uint16_t current = (tpl->CfgData[p.Ofs] >> p.Shift) & p.Mask;
                for (unsigned c = 0; c < p.SelCount; ++c) {
                    // Choice values are unshifted, so they must fit inside the mask itself.
                    EXPECT_EQ(p.Choices[c].Value & ~p.Mask, 0) << p.Choices[c].Text;
                    defaultFound = defaultFound || p.Choices[c].Value == current;
                }
                EXPECT_TRUE(defaultFound) << "default word matches no choice";
            } else {
                EXPECT_LE(p.MinVal, p.MaxVal);
            }
        }
        // An input alias must name a word inside the read block, and an output alias a word inside
        // the write block plus the configuration words.
        for (unsigned w = 0; w < TplMaxWords; ++w) {
            if (tpl->AliasInp[w].Name[0] != '\0') {
                EXPECT_LT(w, tpl->BtrLen) << tpl->AliasInp[w].Name;
            }
            if (tpl->AliasOut[w].Name[0] != '\0') {
                EXPECT_LT(w, tpl->BtwLen + tpl->CfgLen) << tpl->AliasOut[w].Name;
            }
        }
    }
}

TEST(ShippedTemplates, TogetherTheyUseEveryStatementKind) {
    // One flag per parameter kind, indexed by Kind, so this counts on kinds 0 to 4.
    bool kinds[5] = {};
    bool signPlaced = false, cfgForce = false, inpAlias = false, outAlias = false;
    auto tpl = std::make_unique<BtModTemplate>();
    for (const std::string& name : ShippedNames()) {
        ASSERT_EQ(LoadBtModTemplate(SHIPPED_TEMPLATES_DIR, name, *tpl), "");
        cfgForce = cfgForce || (tpl->TplFlags & TplFlagCfgForce) != 0;
        for (unsigned i = 0; i < tpl->ParmCount; ++i) {
            const BtModParm& p = tpl->Parms[i];
            kinds[p.Kind] = true;
            // A sign placed anywhere other than word 0, bit 0 shows that some template sets the
            // sign's position.
            signPlaced =
                signPlaced || (p.Kind == ParmKindBcdSgn && (p.SgnOfs != 0 || p.SgnShift != 0));
        }
        for (unsigned w = 0; w < TplMaxWords; ++w) {
            inpAlias = inpAlias || tpl->AliasInp[w].Name[0] != '\0';
            outAlias = outAlias || tpl->AliasOut[w].Name[0] != '\0';
        }
    }
    for (bool used : kinds) {
        EXPECT_TRUE(used);
    }
    EXPECT_TRUE(signPlaced);
    EXPECT_TRUE(cfgForce);
    EXPECT_TRUE(inpAlias);
    EXPECT_TRUE(outAlias);
}

} // namespace
