/*
 * Builds a small source tree of two modules, low and high, in a scratch folder and runs the module
 * checker over it. High includes a header of low, and low includes nothing of high, so the tree is
 * sound when high declares low. The fault cases change the declared modules or add one source file
 * and look for an exact message. The last test covers reading the module list from JSON.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modcheck/ModuleCheck.h"
#include "support/Scratch.h"

namespace fs = std::filesystem;
using modcheck::Module;

namespace {

class ModuleCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("src/low/Low.h", "#pragma once\n#include <vector>\n");
        Write("src/low/Low.cpp", "#include \"low/Low.h\"\n#include \"Detail.h\"\n");
        Write("src/low/Detail.h", "#pragma once\n");
        Write("src/high/High.cpp", "#include \"high/High.h\"\n#include \"low/Low.h\"\n");
        Write("src/high/High.h", "#pragma once\n");
    }

    void Write(const std::string& file, const std::string& text) { m_root.Write(file, text); }
    std::vector<std::string> Check(std::vector<Module> modules) { return modcheck::Check(modules, m_root.Path()); }

    // The defaults match the includes SetUp writes; a case passes other dependencies to break that
    // match.
    static Module Low(std::vector<std::string> deps = {}) { return {"low", "src/low", "low", std::move(deps)}; }
    static Module High(std::vector<std::string> deps = {"low"}) { return {"high", "src/high", "high", std::move(deps)}; }

    engine::test::ScratchFolder m_root;
};

TEST_F(ModuleCheckTest, ASoundTreeHasNoFault) { EXPECT_TRUE(Check({Low(), High()}).empty()); }

TEST_F(ModuleCheckTest, EachFaultIsNamed) {
    struct Case {
        const char* what;
        std::vector<Module> modules;
        std::string file, text;
        std::string expected;
    } cases[] = {
        {"an include of an undeclared module names the file, the line and the include",
         {Low(), High({})}, "", "", "src/high/High.cpp:2: includes \"low/Low.h\" of module low, which high does not declare"},
        {"an upward include", {Low(), High()}, "src/low/Up.cpp", "// up\n#include \"high/High.h\"\n",
         "src/low/Up.cpp:2: includes \"high/High.h\" of module high, which low does not declare"},
        {"a header of no module", {Low(), High()}, "src/high/Odd.cpp", "#include \"nowhere/X.h\"\n",
         "src/high/Odd.cpp:1: includes \"nowhere/X.h\", which is no module's header"},
        {"a declared module that is not used", {Low(), High(), {"third", "src/third", "third", {"low"}}},
         "src/third/Third.cpp", "#include <string>\n",
         "third: declares low but includes none of its headers"},
        {"a cycle", {Low({"high"}), High()}, "src/low/Up.cpp", "#include \"high/High.h\"\n",
         "module cycle: high -> low -> high"},
        {"an unknown module", {Low(), High({"low", "ghost"})}, "", "", "high: declares unknown module ghost"},
    };
    for (const Case& c : cases) {
        // Rewrites the base files but removes none. Up.cpp from the second case is still in
        // src/low during the third, so the list can hold further faults and is searched for the
        // expected one.
        SetUp();
        if (!c.file.empty()) Write(c.file, c.text);
        auto faults = Check(c.modules);
        EXPECT_NE(std::find(faults.begin(), faults.end(), c.expected), faults.end())
            << c.what << "\nfaults:\n" << ::testing::PrintToString(faults);
    }
}

TEST_F(ModuleCheckTest, ManifestErrorsNameTheFile) {
    Write("modules.json", R"({"modules": [{"name": "low", "dir": "src/low", "include": "low", "deps": []}]})");
    auto good = modcheck::ReadManifest(m_root / "modules.json");
    ASSERT_TRUE(good.Ok()) << good.ErrorText();
    EXPECT_EQ(good->front().includePath, "low");
    // Valid JSON, but the entry lacks the dir, include and deps that the good manifest has.
    Write("bad.json", R"({"modules": [{"name": "low"}]})");
    auto bad = modcheck::ReadManifest(m_root / "bad.json");
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.ErrorText().find("bad.json"), std::string::npos);
    EXPECT_FALSE(modcheck::ReadManifest(m_root / "missing.json").Ok());
}

}  // namespace
