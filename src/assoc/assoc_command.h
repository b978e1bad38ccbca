// src/assoc/ holds routepik-assoc, split by concern: the command line and
// the table of commands (assoc_command.cc), what every command works with
// (command_context.h), kinds (kind.h), the install directory
// (install_directory.h), a kind's file as routepik reads it and its checks
// (kind_file.h), the readable form and its one parser (entry_form.h), the
// bounded reading of a form (form_input.h), list, show and check
// (kind_report.h) with the extensions of each kind (kind_extensions.h),
// add and remove (entry_change.h), move and reset (kind_rewrite.h), edit
// and its editor
// (editor_session.h), export and import (export_import.h), text for the
// terminal (terminal_text.h), and init (init_command.h) with its readers
// of MIME data and mailcap (mime_types.h, mailcap.h), its seeding
// (seeding.h), the file managers' recipes (fm_recipe.h), the hook copies'
// wiring (wiring.h), its manifest (init_manifest.h) and the host files it
// keeps (host_text_file.h). It uses
// fmopen/, shell/, install/, openwith/, console/, base/ and the host's
// interfaces.
//
// routepik-assoc: lists, checks, adds, edits and removes the associations
// of routepik's install directory, and exports and imports them, in words
// a person can read. Every file is read as routepik reads it and written in
// the format it reads, whole and atomically, under the AssociationLock that
// a teaching routepik takes too.
//
// Exit codes: 0 done (check: clean or warnings only), 1 refused or failed
// (check: a kind would fail), with a message on the error stream; 2 a usage
// error. RoutepikAssoc ends as SIGPIPE would when standard output's reader
// goes away (host/endings.h).
#ifndef ROUTEPIK_ASSOC_ASSOC_COMMAND_H_
#define ROUTEPIK_ASSOC_ASSOC_COMMAND_H_

#include <string>
#include <vector>

#include "assoc/command_context.h"

namespace routepik {

// args: the words after the program name, UTF-8.
int RunAssocCommand(const std::vector<std::string>& args, AssocIo& io);

// Runs routepik-assoc with its arguments (without the program name) on the
// standard streams, with the real editor (RunEditor); gives its exit code.
int RoutepikAssoc(const std::vector<std::string>& args);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_ASSOC_COMMAND_H_
