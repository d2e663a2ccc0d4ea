#!/usr/bin/env python3
"""The diagram of the libraries and their links, read from the CMake files that declare them.

  layer-diagram.py            prints the Mermaid block for docs/architecture.md
  layer-diagram.py --check    fails when the block in docs/architecture.md is not the one printed

The links come from the build itself (vamplet_layer() in src/CMakeLists.txt and the
target_link_libraries() of the window program and the command-line tool), so the page shows the
layers the build enforces, not the ones someone remembered to draw.
"""
import difflib
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOC = ROOT / "docs" / "architecture.md"
BEGIN = "<!-- layer diagram: made by scripts/layer-diagram.py -->"
END = "<!-- end of layer diagram -->"

# The system libraries, as the diagram names them.
EXTERNAL = {
    "nlohmann_json::nlohmann_json": "nlohmann-json",
    "Threads::Threads": "threads",
    "PkgConfig::RTMIDI": "RtMidi",
    "PkgConfig::FLUIDSYNTH": "FluidSynth",
    "PkgConfig::JACK": "JACK",
    "PkgConfig::ALSA": "ALSA",
    "Qt6::Widgets": "Qt 6 Widgets",
    "Qt6::Gui": "Qt 6 Gui",
    "Qt6::PrintSupport": "Qt 6 Print Support",
    "Qt6::Core": "Qt 6 Core",
    "PkgConfig::LIBZIP": "libzip",
}


def calls(text, name):
    """The argument lists of every call of `name` in a CMake file, comments dropped."""
    text = re.sub(r"#[^\n]*", "", text)
    for match in re.finditer(r"\b" + name + r"\s*\(([^)]*)\)", text):
        yield match.group(1).split()


def links():
    """Each library's name (its folder, or cli) with the libraries it links, in file order."""
    graph = {}
    for args in calls((ROOT / "src" / "CMakeLists.txt").read_text(), "vamplet_layer"):
        graph[args[1]] = [a for a in args[2:]]
    for folder, target in (("src/app", "vamplet_app"), ("tools/cli", "vamplet_cli")):
        text = (ROOT / folder / "CMakeLists.txt").read_text()
        for args in calls(text, "target_link_libraries"):
            if args[0] == target and args[1] == "PUBLIC":
                graph.setdefault(folder.split("/")[-1], []).extend(args[2:])
    return graph


def node(name):
    if name.startswith("vamplet_"):
        return name[len("vamplet_"):]
    return "ext_" + re.sub(r"\W", "_", EXTERNAL.get(name, name))


def diagram():
    graph = links()
    lines = ["```mermaid", "flowchart TD"]
    for library, linked in graph.items():
        if not linked:
            lines.append(f"  {library}")
        for target in linked:
            if target.startswith("vamplet_"):
                lines.append(f"  {library} --> {node(target)}")
            else:
                lines.append(f"  {library} -.-> {node(target)}([{EXTERNAL.get(target, target)}])")
    lines.append("```")
    return "\n".join(lines) + "\n"


def documented():
    text = DOC.read_text()
    start, end = text.find(BEGIN), text.find(END)
    if start < 0 or end < start:
        return None
    return text[start + len(BEGIN):end].lstrip("\n")


def main():
    made = diagram()
    if sys.argv[1:] != ["--check"]:
        sys.stdout.write(made)
        return 0
    shown = documented()
    if shown is None:
        print(f"{DOC} has no layer diagram between '{BEGIN}' and '{END}'.", file=sys.stderr)
        return 1
    if shown != made:
        print("The layer diagram in docs/architecture.md no longer matches the build; paste the "
              "output of scripts/layer-diagram.py in its place:", file=sys.stderr)
        sys.stderr.writelines(difflib.unified_diff(shown.splitlines(True), made.splitlines(True),
                                                   "docs/architecture.md", "the build"))
        return 1
    print("Layer diagram: docs/architecture.md matches the build.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
