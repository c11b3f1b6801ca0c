#!/usr/bin/env python3
"""Writes a program's man page and bash completion from its own --help.

The programs describe their options and commands with CLI11, whose help has
a fixed layout: a description, a "Usage:" line, then sections such as
"Options:" and "Subcommands:" whose entries hold the names in the first 30
columns and the description after them. Every command's help is read in
turn, so a command added to the program appears in both files at the next
build, with nothing to edit here.

Each option's value reaches both files whole: its type, the choices, the
range or the existing folder CLI11 checks it against, and its default. A
value written in a way this reader does not know stops the build instead
of being left out.

The man page is a template with hand-written sections and these slots:
@VERSION@, @DATE@, @OPTIONS@ (the program's own options), @COMMANDS@
(one subsection per command, with its usage, description and options), and
one for each other section of the program's own help, named in capitals
(telva-sim's "Faults:" fills @FAULTS@).
"""

import argparse
import gzip
import os
import re
import subprocess
import sys

# CLI11's default width of the name column, the leading blanks included.
NAME_COLUMN = 30
# CLI11 writes an option's value as TYPE[:CHECK][=DEFAULT], then these marks.
VALUE_FIELD = re.compile(
    r"^(?P<type>[A-Z][A-Z0-9_]*)(?::(?P<check>[^=]*?))?(?:=(?P<default>.*?))?"
    r"(?P<repeatable> \.\.\.)?(?P<required> REQUIRED)?"
    r"(?: \(Env:[^)]*\))?(?: Needs:.*?)?(?: Excludes:.*?)?$"
)
# The checks CLI11 names after the type: a range, a set of choices, a folder
# or a file that must exist.
RANGE_CHECK = re.compile(r"^[A-Z]+ in \[(?P<low>\S+) - (?P<high>\S+)\]$")
CHOICES_CHECK = re.compile(r"^\{(?P<choices>[^}]*)\}$")
FOLDER_TYPES = {"DIR"}
NUMBER_TYPES = {"INT", "UINT", "FLOAT", "NUMBER"}


class Entry:
    """One line of a help section: an option, a positional or a command,
    with what the value takes: its type, choices, range and default."""

    def __init__(self, field, description):
        self.field = field
        self.description = description
        name_field, _, value_field = field.partition(" ")
        self.names = [n for n in re.sub(r"\{[^}]*\}", "", name_field).split(",") if n]
        self.value_type = ""
        self.default = ""
        self.choices = []
        self.value_range = None
        self.must_exist = ""
        self.required = False
        self.repeatable = False
        value_field = value_field.strip()
        if not value_field or value_field.startswith(("Needs:", "Excludes:")):
            return  # a flag
        value = VALUE_FIELD.match(value_field)
        if value is None:
            # Better no page than a page that leaves out what the value is.
            sys.exit("clidocs: cannot read the value of '%s'" % field)
        self.value_type = value.group("type")
        self.default = value.group("default") or ""
        self.required = value.group("required") is not None
        self.repeatable = value.group("repeatable") is not None
        self.read_check(value.group("check") or "")

    def read_check(self, check):
        if not check:
            return
        choices = CHOICES_CHECK.match(check)
        if choices:
            self.choices = [c.strip() for c in choices.group("choices").split(",")]
            return
        value_range = RANGE_CHECK.match(check)
        if value_range:
            self.value_range = (value_range.group("low"), value_range.group("high"))
            return
        if check in ("DIR", "FILE", "PATH(existing)"):
            self.must_exist = {"DIR": "folder", "FILE": "file"}.get(check, "path")
            return
        sys.exit("clidocs: '%s' has a check it does not know: '%s'" % (self.field, check))

    def takes_folder(self):
        return self.value_type in FOLDER_TYPES or self.must_exist == "folder"

    def is_help(self):
        return "--help" in self.names


class Help:
    """What one --help says: description, usage and the sections' entries."""

    def __init__(self, text):
        self.description = []
        self.usage = ""
        self.sections = {}
        self.footer = []
        section = None
        for line in text.splitlines():
            if self.usage == "":
                if line.startswith("Usage: "):
                    self.usage = line[len("Usage: "):].strip()
                elif line.strip():
                    self.description.append(line.strip())
                continue
            if not line.strip():
                section = None
                continue
            if not line.startswith(" ") and line.rstrip().endswith(":"):
                section = self.sections.setdefault(line.rstrip()[:-1], [])
                continue
            if section is None:
                self.footer.append(line.strip())
                continue
            if line.startswith(" " * NAME_COLUMN) and section:
                more = line.strip()
                entry = section[-1]
                entry.description = (entry.description + " " + more).strip()
                continue
            field, description = line[:NAME_COLUMN], line[NAME_COLUMN:]
            if len(line) > NAME_COLUMN and line[NAME_COLUMN - 1] != " ":
                # A name longer than the column: the description, if any,
                # starts on the next line.
                field, description = line, ""
            section.append(Entry(field.strip(), description.strip()))

    def entries(self, section):
        return self.sections.get(section, [])


class Command:
    """A program or one of its commands, with its help and its commands."""

    def __init__(self, program, path):
        self.path = path
        result = subprocess.run(
            [program, *path, "--help"], capture_output=True, text=True, check=False
        )
        if result.returncode != 0 or "Usage:" not in result.stdout:
            message = "clidocs: '%s' gave no help (status %d)" % (
                " ".join([program, *path, "--help"]),
                result.returncode,
            )
            if result.stderr.strip():
                message += ": " + result.stderr.strip()
            sys.exit(message)
        self.help = Help(result.stdout)
        self.commands = [
            Command(program, path + [entry.names[0]]) for entry in self.help.entries("Subcommands")
        ]

    def options(self):
        return [e for e in self.help.entries("Options") if not e.is_help()]

    def all_commands(self):
        for command in self.commands:
            yield command
            yield from command.all_commands()


# --- man page ---------------------------------------------------------------


def roff_text(text):
    """Plain text safe in a roff line: backslashes kept, no control line,
    and minus signs that stay minus signs, so that an option copied from
    the page works."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    if text.startswith(".") or text.startswith("'"):
        text = "\\&" + text
    return text


def roff_name(name):
    return "\\fB" + name.replace("-", "\\-") + "\\fR"


def roff_term(text):
    """A term such as status@CMD=WORD: the words to type in bold, the
    capitalised placeholders in italics."""
    parts = re.split(r"([A-Z][A-Z0-9_]*)", roff_text(text))
    return "".join(
        ("\\fI" if i % 2 else "\\fB") + part + "\\fR" for i, part in enumerate(parts) if part
    )


def roff_value(entry):
    if entry.choices:
        return " " + "|".join(roff_name(c) for c in entry.choices)
    return " \\fI" + entry.value_type + "\\fR"


def roff_entry(entry, positional=False):
    label = ", ".join(roff_name(n) for n in entry.names)
    if entry.value_type and not positional:
        label += roff_value(entry)
    if entry.repeatable:
        label += " ..."
    notes = []
    if entry.required and not positional:
        notes.append("required")
    if entry.must_exist:
        notes.append("an existing " + entry.must_exist)
    if entry.value_range:
        notes.append("%s to %s" % entry.value_range)
    if entry.default:
        notes.append("default: " + entry.default)
    description = entry.description
    if notes:
        description = (description + " (" + "; ".join(notes) + ")").strip()
    return ".TP\n" + label + "\n" + roff_text(description) + "\n"


def roff_list(entries):
    """A section of the help that lists things other than options, such as
    telva-sim's faults: each term with its description."""
    return "".join(
        ".TP\n" + roff_term(e.field) + "\n" + roff_text(e.description) + "\n" for e in entries
    )


def roff_command(command):
    usage = roff_text(command.help.usage)
    lines = ['.SS "' + usage + '"\n']
    for paragraph in command.help.description:
        lines.append(roff_text(paragraph) + "\n")
    for entry in command.help.entries("Positionals"):
        lines.append(roff_entry(entry, positional=True))
    for entry in command.options():
        lines.append(roff_entry(entry))
    # What the help says after its lists (compare, scan and diff: their
    # exit statuses).
    for paragraph in command.help.footer:
        lines.append(".PP\n" + roff_text(paragraph) + "\n")
    return "".join(lines)


# Sections every help has; any other section of the program's own help
# goes into the page at @NAME@, its name in capitals.
COMMON_SECTIONS = {"Options", "Positionals", "Subcommands"}


def section_slot(name):
    return "@" + re.sub(r"[^A-Z0-9]+", "_", name.upper()) + "@"


def man_page(template, program, version, date):
    text = template
    text = text.replace("@VERSION@", version)
    text = text.replace("@DATE@", date)
    text = text.replace("@OPTIONS@", "".join(roff_entry(e) for e in program.options()).rstrip("\n"))
    commands = [roff_command(c) for c in program.all_commands()]
    text = text.replace("@COMMANDS@", "".join(commands).rstrip("\n"))
    for name, entries in program.help.sections.items():
        if name in COMMON_SECTIONS:
            continue
        slot = section_slot(name)
        if slot not in text:
            sys.exit("clidocs: the man page has no place %s for the help's section '%s'" % (slot, name))
        text = text.replace(slot, roff_list(entries).rstrip("\n"))
    return text


# --- bash completion ----------------------------------------------------------


def shell_words(words):
    return " ".join(words)


def case_lines(table):
    lines = []
    for key, words in table:
        lines.append("    '%s') echo '%s' ;;" % (key, shell_words(words)))
    return "\n".join(lines)


def value_kind(entry):
    """What completes an option's value: its choices, folders, files, or
    nothing for a number; empty when the option takes no value."""
    if not entry.value_type:
        return ""
    if entry.choices:
        return "words " + " ".join(entry.choices)
    if entry.takes_folder():
        return "folders"
    if entry.value_type in NUMBER_TYPES:
        return "none"
    return "files"


def completion(program, name):
    """A completion function that walks the words typed so far: commands
    lead to their commands, an option's value completes its choices, a
    folder or a file name, a word that starts with '-' completes the
    options in force."""
    function = "_" + re.sub(r"[^A-Za-z0-9]", "_", name)
    children, options, values = [], [], []
    global_options = program.help.entries("Options")
    for command in [program, *program.all_commands()]:
        key = " ".join(command.path)
        # Options of the program may also follow a command.
        entries = command.help.entries("Options")
        if command is not program:
            entries = entries + global_options
        names = []
        for entry in entries:
            for n in entry.names:
                if n not in names:
                    names.append(n)
                    if value_kind(entry):
                        values.append((key + "|" + n, [value_kind(entry)]))
        children.append((key, [c.path[-1] for c in command.commands]))
        options.append((key, names))
    return """# bash completion for %(name)s, made from its --help when it was built.

%(function)s_commands() {
  case $1 in
%(children)s
  esac
}

%(function)s_options() {
  case $1 in
%(options)s
  esac
}

# What the value of option $2 of command $1 is: "words W...", "folders",
# "files" or "none"; nothing when the option takes no value.
%(function)s_value() {
  case "$1|$2" in
%(values)s
  esac
}

%(function)s() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=
  if ((COMP_CWORD > 0)); then
    prev=${COMP_WORDS[COMP_CWORD - 1]}
  fi
  # The command in force: the words that name commands, one level after
  # the other; an option's value and the other words are skipped.
  local command= word i after_value=no positional=no
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ $after_value == yes ]]; then
      after_value=no
    elif [[ $word == -* ]]; then
      if [[ -n $(%(function)s_value "$command" "$word") ]]; then
        after_value=yes
      fi
    elif [[ $positional == no && " $(%(function)s_commands "$command") " == *" $word "* ]]; then
      command=${command:+$command }$word
    else
      positional=yes
    fi
  done

  COMPREPLY=()
  local value=
  if [[ -n $prev && $prev == -* ]]; then
    value=$(%(function)s_value "$command" "$prev")
  fi
  if [[ -n $value ]]; then
    case $value in
      words*) mapfile -t COMPREPLY < <(compgen -W "${value#words }" -- "$cur") ;;
      folders)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
        ;;
      files)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        ;;
    esac
  elif [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(%(function)s_options "$command")" -- "$cur")
  elif [[ $positional == no && -n $(%(function)s_commands "$command") ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(%(function)s_commands "$command")" -- "$cur")
  else
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}

complete -F %(function)s %(name)s
""" % {
        "name": name,
        "function": function,
        "children": case_lines(children),
        "options": case_lines(options),
        "values": case_lines(values),
    }


# --- main ---------------------------------------------------------------------


def write(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def write_gzip(path, text):
    # No name and no time in the header, so that equal pages give equal files.
    with open(path, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as out:
            out.write(text.encode("utf-8"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the built program")
    parser.add_argument("--name", required=True, help="the program's installed name")
    parser.add_argument("--version", required=True)
    parser.add_argument("--date", required=True, help="the release's date, YYYY-MM-DD")
    parser.add_argument("--man-template", required=True)
    parser.add_argument("--man", required=True, help="man page to write (.gz: compressed)")
    parser.add_argument("--completion", help="bash completion to write")
    args = parser.parse_args()

    program = Command(args.program, [])
    with open(args.man_template, encoding="utf-8") as template:
        page = man_page(template.read(), program, args.version, args.date)
    if args.man.endswith(".gz"):
        write_gzip(args.man, page)
    else:
        write(args.man, page)
    if args.completion:
        write(args.completion, completion(program, args.name))


if __name__ == "__main__":
    main()
