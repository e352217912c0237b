// A job's file name: the format's name reduced to what every file system and
// shell takes as it is.
#include "print/job_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JobFileStem, TheNameInAsciiLettersDigitsDashesAndUnderscores) {
  struct Case {
    std::string name;  // as stored: code page 437
    std::string suffix;
    std::string stem;
  };
  const Case cases[] = {
      {"Weekly", "", "Weekly"},
      {"WEEK 3", "", "WEEK3"},
      {"x<y & z>'q'", "", "xyzq"},
      {"Br\x81"
       "che",
       "", "Brche"},
      {"a-b_c.d/e\\f", "", "a-b_cdef"},
      {"../../etc", "", "etc"},
      // Cut at 20 characters after the others are dropped.
      {"Fractions of the week 12", "", "Fractionsoftheweek12"},
      {"A B C D E F G H I J K L M N O P Q R S T U V", "", "ABCDEFGHIJKLMNOPQRST"},
      // Nothing left, or no name at all.
      {"", "", "worksheet"},
      {"   ", "", "worksheet"},
      {"\x8e\x99\x9a", "", "worksheet"},
      {"\x1b[31m", "", "31m"},
      // A review sheet after its first format.
      {"Weekly", "review", "Weekly-review"},
      {"", "review", "worksheet-review"},
  };
  for (const Case& c : cases) EXPECT_EQ(JobFileStem(c.name, c.suffix), c.stem) << c.name;
}

}  // namespace
