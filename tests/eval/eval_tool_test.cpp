#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/tool_process.h"

namespace {

TEST(EvalTool, PrintsEvaluationAndMaterialOnOneLine) {
    EXPECT_EQ(RunTool("eval startpos"), "evaluate 0 material 0\n");
    EXPECT_EQ(RunTool("eval 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1'"),
              "evaluate 5 material 0\n");
    EXPECT_EQ(RunTool("eval '4k3/8/8/8/3p4/8/8/4K3 w - - 0 1'"), "evaluate -120 material -100\n");
}

}  // namespace
