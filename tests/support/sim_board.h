// A simulated board for one test, over the control interface of orca_hw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simboard.h"

namespace orca::test {

class Board {
 public:
  Board() : board(simBoardCreate()) {}
  ~Board() { simBoardDestroy(board); }
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  SimBoard* get() const { return board; }
  operator void*() const { return board; }

  // The whole access log, or only the register writes (host typed and raw), in order.
  std::vector<SimAccess> log() const;
  std::vector<SimAccess> writes() const;
  // "name=value" of every logged register write, in order; a compact form for tables
  // of expected write sequences.
  std::vector<std::string> writeTrace() const;
  void clearLog() const { simLogClear(board); }

  std::uint64_t peek(const std::string& name) const;
  double peekReal(const std::string& name) const;
  void preset(const std::string& name, std::uint64_t value) const { simPresetInteger(board, name.c_str(), value); }
  void presetReal(const std::string& name, double value) const { simPresetReal(board, name.c_str(), value); }
  void presetText(const std::string& name, const std::string& text) const {
    simPresetText(board, name.c_str(), text.c_str());
  }
  void failWrites(const std::string& name, int code) const { simFailRegister(board, name.c_str(), 1, code); }
  void failReads(const std::string& name, int code) const { simFailRegister(board, name.c_str(), 2, code); }
  void hostParameter(int id, unsigned port, std::int64_t value) const {
    simSetHostParameter(board, id, port, value);
  }

 private:
  SimBoard* board;
};

}  // namespace orca::test
