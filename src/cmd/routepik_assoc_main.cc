// routepik-assoc: lists, checks, adds, edits and removes routepik's
// associations; see src/assoc/assoc_command.h and routepik-assoc(1).
#include "assoc/assoc_command.h"

int main(int argc, char** argv) {
  return routepik::RoutepikAssocMain(argc, argv);
}
