/*
 * Checks SqlScript::split, which cuts a script into statements at the current terminator.
 * Semicolons inside comments and quoted text don't split a statement. SET TERM changes the
 * terminator and yields no statement of its own. Each statement comes back without its terminator.
 */
#include "frame/SqlScript.h"

#include <gtest/gtest.h>

using qv::SqlScript;

TEST(SqlScript, SplitsOnTerminatorAndHonoursSetTerm) {
  const QString script = QStringLiteral("-- a comment; with a semicolon\n"
                                        "CREATE TABLE T (A INTEGER);\n"
                                        "/* block; comment */ INSERT INTO T VALUES (1);\n"
                                        "INSERT INTO X VALUES ('a;b', 'it''s');\n"
                                        "SET TERM ^ ;\n"
                                        "CREATE PROCEDURE P AS BEGIN EXIT; END^\n"
                                        "SET TERM ; ^\n"
                                        "COMMIT;\n");
  const QStringList s = SqlScript::split(script);
  // Five statements in all: the SET TERM lines and the comments produce none.
  ASSERT_EQ(s.size(), 5);
  EXPECT_EQ(s[0], "CREATE TABLE T (A INTEGER)");
  // Trimmed, because the text after the block comment keeps its leading space.
  EXPECT_EQ(s[1].trimmed(), "INSERT INTO T VALUES (1)");
  EXPECT_EQ(s[2], "INSERT INTO X VALUES ('a;b', 'it''s')");
  EXPECT_EQ(s[3], "CREATE PROCEDURE P AS BEGIN EXIT; END");
  EXPECT_EQ(s[4], "COMMIT");
}

TEST(SqlScript, EmptyAndCommentOnlyScriptsGiveNothing) {
  EXPECT_TRUE(SqlScript::split(QString()).isEmpty());
  // Bare terminators with nothing between them produce no empty statements.
  EXPECT_TRUE(SqlScript::split(QStringLiteral("-- only\n/* this */\n ; ;")).isEmpty());
}
