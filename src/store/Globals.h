// The values the windows share for the whole run.
#pragma once

#include <cstdint>
#include <string>

namespace tarvex {

struct Globals {
  std::string DbPath;             // program folder + "/Aluminium.mdb"
  std::string LogoPath;           // program folder + "/Logo.jpg"
  std::string SqlText;            // the statement last built for a data source
  std::int16_t CurOrderNum = 0;   // the order being worked on
  std::int16_t CurSerialNum = 0;  // AutoNum of the chosen series, 0 when none
};

Globals& globals();

}  // namespace tarvex
