/*
 * Reads the simulated board's access log, filters the register writes and formats them for
 * comparison, and peeks stored values by name.
 */
#include "sim_board.h"

namespace orca::test {

std::vector<SimAccess> Board::log() const {
  std::vector<SimAccess> entries;
  int n = simLogCount(board);
  for (int i = 0; i < n; ++i) {
    SimAccess e{};
    // An entry whose fetch fails is left out rather than added empty.
    if (simLogEntry(board, i, &e) == 0) entries.push_back(e);
  }
  return entries;
}

std::vector<SimAccess> Board::writes() const {
  std::vector<SimAccess> out;
  for (const SimAccess& e : log())
    if (e.write && (e.kind == SIM_ACCESS_REGISTER || e.kind == SIM_ACCESS_RAW)) out.push_back(e);
  return out;
}

std::vector<std::string> Board::writeTrace() const {
  std::vector<std::string> out;
  for (const SimAccess& e : writes()) out.push_back(std::string(e.name) + "=" + std::to_string(e.value));
  return out;
}

std::uint64_t Board::peek(const std::string& name) const {
  std::uint64_t value = 0;
  // The peek's result is not checked; the returned value stays 0 unless the call wrote it.
  simPeekInteger(board, name.c_str(), &value);
  return value;
}

double Board::peekReal(const std::string& name) const {
  double value = 0;
  simPeekReal(board, name.c_str(), &value);
  return value;
}

}  // namespace orca::test
