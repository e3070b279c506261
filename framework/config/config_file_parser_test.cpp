// The ".mcf" reader and writer on files of the test's own.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "../../tests/support/environment.h"
#include "config_file_parser.h"

namespace {

using orca::config::Fg_ConfigFileParser;
using orca::test::fileExists;
using orca::test::readTextFile;
using orca::test::ScratchDirectory;
using orca::test::writeFile;

std::string value(Fg_ConfigFileParser& parser, const char* section, const char* key, int* result = nullptr) {
  char out[Fg_ConfigFileParser::kValueSize];
  // The buffer comes back as a string, so a failed lookup reads as "Error". The result code is
  // stored only when a pointer is given.
  int r = parser.parseKey(section, key, out);
  if (result) *result = r;
  return out;
}

class ParserTest : public ::testing::Test {
 protected:
  ScratchDirectory folder{"parser"};
};

TEST_F(ParserTest, FileTypeIsAnyNameContainingMcf) {
  // Any name containing the lowercase text ".mcf" counts, even with more after it. The check is
  // case-sensitive, and setSaveFile creates nothing for a rejected name.
  Fg_ConfigFileParser parser;
  EXPECT_TRUE(parser.checkFileType("camera.mcf"));
  EXPECT_TRUE(parser.checkFileType("settings.mcf.bak"));
  EXPECT_FALSE(parser.checkFileType("camera.MCF"));
  EXPECT_FALSE(parser.checkFileType("camera.txt"));
  EXPECT_FALSE(parser.checkFileType(nullptr));
  EXPECT_FALSE(parser.setSaveFile("camera.txt"));
  EXPECT_FALSE(fileExists("camera.txt")) << "nothing created";
  EXPECT_FALSE(parser.checkFileExist("absent.mcf"));
  Fg_ConfigFileParser absent("absent.mcf", true);
  EXPECT_FALSE(absent.isOpen());
}

TEST_F(ParserTest, WritesHeaderSectionsAndKeys) {
  {
    Fg_ConfigFileParser parser;
    ASSERT_TRUE(parser.setSaveFile("out.mcf"));
    parser.writeConfigFileHeader();
    parser.writeConfigFile("Typ", "Twinport");
    parser.writeConfigFileIntKey("AktivePort", 0);
    parser.writePortSection(0);
    parser.writeConfigFileIntKey("FG_WIDTH", -1024);
    parser.writePortSection(1);
    // General format with 12 significant digits: 1000000 prints without an exponent,
    // 0.0291038304567337 is cut to 0.0291038304567, 3999.9999999999995 rounds to 4000, and 1e-20
    // keeps its exponent.
    parser.wrtiteConfigFileDoubleKey("A", 1000000.0);
    parser.wrtiteConfigFileDoubleKey("B", 0.1);
    parser.wrtiteConfigFileDoubleKey("C", 0.0291038304567337);
    parser.wrtiteConfigFileDoubleKey("D", 3999.9999999999995);
    parser.wrtiteConfigFileDoubleKey("E", 1e-20);
  }
  // Each port section is preceded by a blank line, because writePortSection writes a line feed
  // before the heading.
  EXPECT_EQ(readTextFile("out.mcf"),
            "[Kamerasektion]\n\nConfigFileVersion=2.0;\nTyp='Twinport';\nAktivePort=0;\n\n[Port A]\nFG_WIDTH=-1024;\n"
            "\n[Port B]\nA=1000000;\nB=0.1;\nC=0.0291038304567;\nD=4000;\nE=1e-20;\n");
}

TEST_F(ParserTest, KeyLookup) {
  writeFile("in.mcf",
            "[Kamerasektion]\n\nConfigFileVersion=2.0;\nHersteller='Orcavision GmbH';\nTyp='Twinport';\nAktivePort=0;\n"
            "FG_EARLY=1;\n"
            "\n[Port A]\nFG_WIDTHX=5;\nFG_EMPTY=;\nFG_QUOTED='text value';\nFG_NEGATIVE=-12;\nFG_REAL= 2.5e3;\n"
            "FG_MARKED=Error;\n FG_INDENTED=3;\n"
            "\n[Port B]\nFG_WIDTH=1024;\nFG_ONLY_B=7;\n");
  Fg_ConfigFileParser parser("in.mcf", true);
  ASSERT_TRUE(parser.isOpen());
  int result = 0;
  // FG_WIDTHX does not answer for FG_WIDTH, because the character after the key must be '='. The
  // only FG_WIDTH line lies under [Port B], yet the search from [Port A] runs on to the end of the
  // file.
  EXPECT_EQ(value(parser, "[Port A]", "FG_WIDTH", &result), "1024") << "the search runs past the next section";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(value(parser, "[Port B]", "FG_WIDTHX", &result), "Error") << "sections before are not searched";
  EXPECT_EQ(result, -8000);
  EXPECT_EQ(value(parser, "[Port A]", "FG_EMPTY"), "");
  EXPECT_EQ(value(parser, "[Port A]", "FG_QUOTED"), "text value");
  EXPECT_EQ(value(parser, "[Port A]", "FG_INDENTED", &result), "Error") << "the key starts the line";
  EXPECT_EQ(value(parser, "[Port C]", "FG_WIDTH", &result), "Error");

  int i = 99;
  // An empty value parses as 0 with result 0, not as a missing key.
  EXPECT_EQ(parser.readPortInt(0, "FG_EMPTY", &i), 0);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(parser.readPortInt(0, "FG_NEGATIVE", &i), 0);
  EXPECT_EQ(i, -12);
  EXPECT_EQ(parser.readPortInt(0, "FG_MARKED", &i), -1) << "a value containing the marker reads as missing";
  EXPECT_EQ(parser.readPortInt(1, "FG_WIDTHX", &i), -1);
  EXPECT_EQ(parser.readPortInt(0, nullptr, &i), -1);
  double d = 0;
  // parseKey leaves the blank before 2.5e3 in the value; getDoubleValue skips it.
  EXPECT_EQ(parser.readPortDouble(0, "FG_REAL", &d), 0);
  EXPECT_DOUBLE_EQ(d, 2500.0);
  EXPECT_EQ(parser.parseIntKeyFromHeader("AktivePort", &i), 0);
  // FG_EARLY lies in the header, after the "[Kamerasektion]\n" line where the header search
  // begins.
  EXPECT_EQ(parser.parseIntKeyFromHeader("FG_EARLY", &i), 0);
  EXPECT_EQ(i, 1);

  char out[Fg_ConfigFileParser::kValueSize];
  EXPECT_EQ(parser.parseKeyFromLine("Typ", out), 0);
  EXPECT_STREQ(out, "Twinport");
  // parseKeyFromLine takes the text between the '=' and the next quote, so the blank inside the
  // quoted value stays.
  EXPECT_EQ(parser.parseKeyFromLine("Hersteller", out), 0);
  EXPECT_STREQ(out, "Orcavision GmbH");
  EXPECT_EQ(parser.parseKeyFromLine("Missing", out), -8000);
  EXPECT_STREQ(out, "Error");
}

// The file is read once and its lines looked up by key; the answers are those of a
// line-by-line search from the section's first line.
TEST_F(ParserTest, IndexedLookupKeepsTheLineByLineRules) {
  const std::string nul(1, '\0');
  // A line holding a NUL is kept only up to it. So "FG_B=4;" becomes an empty line, "FG_B" loses
  // its '=', and "FG_C=" keeps no value. "K=E=8;" and "=9;" test a key holding '=' and an empty
  // key.
  writeFile("rules.mcf", "FG_A=0;\n[Port A]\nFG_A=1;\nFG_A=2;\n[Port A]\nFG_A=3;\n" + nul + "FG_B=4;\nFG_B" + nul +
                             "=5;\nFG_C=" + nul + "6;\nFG_D=7;\r\nK=E=8;\n=9;\n[Port B]\nFG_B=10;\n");
  Fg_ConfigFileParser parser("rules.mcf", true);
  // Any text can start the search, not only a section heading. In the last case the line "FG_A=2;"
  // contains "FG_A=2", so the next FG_A line after it answers with 3.
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"[Port A]", "FG_A", "1"},       // the first line after the section's first line
      {"[Port B]", "FG_A", "Error"},   // lines before the section do not count
      {"[Port A]", "FG_B", "10"},      // a line read up to its first NUL has no key
      {"[Port A]", "FG_C", ""},        // nor a value after a NUL
      {"[Port A]", "FG_D", "7"},
      {"[Port A]", "K=E", "E"},        // a key holding '=': found, its value read as ever
      {"[Port A]", "K", "E"},
      {"[Port A]", "", ""},            // "=9;": the 9 stands where a key would
      {"", "FG_A", "1"},               // the first line contains the empty section text
      {"FG_A=2", "FG_A", "3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(value(parser, c.section, c.key), c.value) << "[" << c.section << "] " << c.key;
  int i = 0;
  // The ';' ends the token before the carriage return, so the Windows line end never reaches the
  // number.
  EXPECT_EQ(parser.readPortInt(0, "FG_D", &i), 0);
  EXPECT_EQ(i, 7) << "a line ending in a carriage return";
}

// A file opened for updating is read again after it was written to.
TEST_F(ParserTest, LookupsSeeWhatWasWrittenSince) {
  writeFile("update.mcf", "[Port A]\nFG_A=1;\n");
  Fg_ConfigFileParser parser("update.mcf", false);
  ASSERT_TRUE(parser.isOpen());
  // This first lookup reads and indexes the file. The write clears that state, so the next lookup
  // reads the file again and finds the line just written.
  EXPECT_EQ(value(parser, "[Port A]", "FG_B"), "Error");
  parser.writeConfigFileIntKey("FG_B", 2);
  EXPECT_EQ(value(parser, "[Port A]", "FG_B"), "2");
  EXPECT_EQ(value(parser, "[Port A]", "FG_A"), "1");
}

// The number at the start of a value, after blanks and one sign; 0 when there is none.
TEST_F(ParserTest, NumberAtTheStartOfAValue) {
  struct Case {
    const char* text;
    int integer;
    double real;
  } cases[] = {
      {"12abc", 12, 12.0},  {" -7", -7, -7.0},  {"+3", 3, 3.0},    {"5.9", 5, 5.9},   {".5", 0, 0.5},
      {"1,5", 1, 1.0},      {"2.5e3;", 2, 2500.0}, {"", 0, 0.0}, {"x1", 0, 0.0},   {"--5", 0, 0.0},
      {"+-5", 0, 0.0},      {"-+5", 0, 0.0},
      // Beyond the int range an integer saturates instead of wrapping around.
      {"2147483647", 2147483647, 2147483647.0}, {"-2147483648", -2147483647 - 1, -2147483648.0},
      {"4294967297", 2147483647, 4294967297.0}, {"-4294967040", -2147483647 - 1, -4294967040.0},
      {"99999999999999999999", 2147483647, 1e20},
  };
  // getIntValue reads digits only, so "5.9" gives 5 and ".5" gives 0, while getDoubleValue also
  // reads the fraction and the exponent. A second sign fails both reads and leaves 0. "4294967297"
  // saturates to 2147483647 instead of wrapping to 1.
  Fg_ConfigFileParser parser;
  for (const Case& c : cases) {
    int i = 99;
    double d = 99.0;
    EXPECT_EQ(parser.getIntValue(c.text, &i), 0);
    EXPECT_EQ(parser.getDoubleValue(c.text, &d), 0);
    EXPECT_EQ(i, c.integer) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(d, c.real) << '"' << c.text << '"';
  }
}

TEST_F(ParserTest, HeaderSectionIncludesItsLineEnd) {
  // The header text is "[Kamerasektion]\n" with its feed. A heading followed by a blank does not
  // contain it, no line does, and the lookup fails with -1.
  writeFile("blank.mcf", "[Kamerasektion] \n\nAktivePort=0;\n");
  Fg_ConfigFileParser parser("blank.mcf", true);
  int active = 0;
  EXPECT_EQ(parser.parseIntKeyFromHeader("AktivePort", &active), -1);
}

TEST_F(ParserTest, NumbersIgnoreTheProcessLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  std::string saved = previous ? previous : "C";
  // Both German locale names make printf-style conversions use a comma. The test checks that
  // writing and reading still use '.'.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "German")) GTEST_SKIP() << "no German locale";
  {
    Fg_ConfigFileParser parser;
    ASSERT_TRUE(parser.setSaveFile("locale.mcf"));
    parser.writePortSection(0);
    parser.wrtiteConfigFileDoubleKey("FG_RATE", 12.5);
  }
  Fg_ConfigFileParser parser("locale.mcf", true);
  double d = 0;
  EXPECT_EQ(parser.readPortDouble(0, "FG_RATE", &d), 0);
  // The locale is restored only after the read, so the read itself runs under the German locale.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_DOUBLE_EQ(d, 12.5);
  EXPECT_NE(readTextFile("locale.mcf").find("FG_RATE=12.5;"), std::string::npos);
}

// Lines longer than 255 characters are read as several lines; values are cut at 255;
// a file that is not a configuration file is only a file without keys.
TEST_F(ParserTest, LongLinesAndForeignFilesStayInsideTheBuffers) {
  std::string longValue(300, 'v');
  // The first piece of the long line is its 255 x's, so the second piece begins with FG_HIDDEN and
  // counts as a line starting with the key.
  writeFile("long.mcf", "[Port A]\n" + std::string(255, 'x') + "FG_HIDDEN=7;\nFG_LONG='" + longValue + "';\n" +
                            "FG_OVER=" + std::string(400, '9') + ";\n");
  Fg_ConfigFileParser parser("long.mcf", true);
  int i = 0;
  EXPECT_EQ(parser.readPortInt(0, "FG_HIDDEN", &i), 0) << "the second piece of the long line starts with the key";
  EXPECT_EQ(i, 7);
  std::string v = value(parser, "[Port A]", "FG_LONG");
  // The FG_LONG line is cut at 255 characters, and the value is what follows the key, '=' and the
  // quote: 255 - 9 = 246 characters.
  EXPECT_EQ(v.size(), 255u - std::string("FG_LONG='").size()) << "what fits in the 255-character line after the key";
  // Its piece holds 8 key characters and 247 nines. from_chars reports out of range, and the value
  // saturates to the int maximum.
  EXPECT_EQ(parser.readPortInt(0, "FG_OVER", &i), 0) << "an overlong number saturates";
  EXPECT_EQ(i, 2147483647);

  std::string garbage;
  // Bytes of every value, so the file holds NULs, feeds, quotes and '=' in arbitrary places.
  // Neither lookup may find its key or overrun a buffer.
  for (int k = 0; k < 5000; ++k) garbage += static_cast<char>((k * 37) % 256);
  writeFile("garbage.mcf", garbage);
  Fg_ConfigFileParser foreign("garbage.mcf", true);
  char out[Fg_ConfigFileParser::kValueSize];
  EXPECT_EQ(foreign.parseKeyFromLine("Typ", out), -8000);
  EXPECT_EQ(foreign.readPortInt(0, "FG_WIDTH", &i), -1);
}

}  // namespace
