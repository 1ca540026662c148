#!/usr/bin/env python3
"""Packs the page into one HTML file: its styles, its scripts, the
WebAssembly module (already inside its script) and a subset of DejaVu Sans,
so that the file needs nothing else and makes no request of any kind."""

import argparse
import base64
import pathlib
import re
import subprocess
import sys

FONTS = pathlib.Path("/usr/share/fonts/truetype/dejavu")

# The characters the page and the library's texts use, beyond printable ASCII
# and Latin-1: primes, true minus, ×, ÷, ≤, ≥, ∞, √, Greek, dashes, quotes,
# bullets, arrows, superscripts and the rest of the measures' notation.
EXTRA = "′″−×÷≤≥∞√ΦφβαΣσμΔδ–—‘’“”•…→←↑↓²³¹⁻⁰½¼¾±≈≠·€"

# The notice the fonts' licence asks every copy to carry.
FONT_NOTICE = """DejaVu Sans, a subset. Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved.
Bitstream Vera is a trademark of Bitstream, Inc. DejaVu changes are in public domain.
Permission is hereby granted, free of charge, to any person obtaining a copy of the fonts
accompanying this license ("Fonts") and associated documentation files (the "Font Software"),
to reproduce and distribute the Font Software, including without limitation the rights to
use, copy, merge, publish, distribute, and/or sell copies of the Font Software, and to permit
persons to whom the Font Software is furnished to do so, subject to the following conditions:
The above copyright and trademark notices and this permission notice shall be included in all
copies of one or more of the Font Software typefaces. The Font Software may be modified,
altered, or added to, and in particular the designs of glyphs or characters in the Fonts may
be modified and additional glyphs or characters may be added to the Fonts, only if the fonts
are renamed to names not containing either the words "Bitstream" or the word "Vera". This
License becomes null and void to the extent applicable to Fonts or Font Software that has
been modified and is distributed under the "Bitstream Vera" names. The Font Software may be
sold as part of a larger software package but no copy of one or more of the Font Software
typefaces may be sold by itself. THE FONT SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF
ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO ANY WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT OF COPYRIGHT, PATENT, TRADEMARK, OR
OTHER RIGHT. IN NO EVENT SHALL BITSTREAM OR THE GNOME FOUNDATION BE LIABLE FOR ANY CLAIM,
DAMAGES OR OTHER LIABILITY, INCLUDING ANY GENERAL, SPECIAL, INDIRECT, INCIDENTAL, OR
CONSEQUENTIAL DAMAGES, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT
OF THE USE OR INABILITY TO USE THE FONT SOFTWARE OR FROM OTHER DEALINGS IN THE FONT SOFTWARE.
Except as contained in this notice, the names of Gnome, the Gnome Foundation, and Bitstream
Inc., shall not be used in advertising or otherwise to promote the sale, use or other
dealings in this Font Software without prior written authorization from the Gnome Foundation
or Bitstream Inc., respectively."""


def characters(texts):
    """Every character the page may show: printable ASCII, Latin-1, the
    extras, and whatever else the sources hold."""
    wanted = set(chr(c) for c in range(0x20, 0x7F)) | set(chr(c) for c in range(0xA0, 0x100)) | set(EXTRA)
    for text in texts:
        wanted |= {c for c in text if ord(c) >= 0x20}
    return "".join(sorted(wanted))


def subset_font(source, folder, text):
    """The font cut down to the characters given, as WOFF; None without fontTools."""
    try:
        import fontTools  # noqa: F401  (Debian's python3-fonttools)
    except ImportError:
        return None
    folder.mkdir(parents=True, exist_ok=True)
    chars = folder / "characters.txt"
    chars.write_text(text, encoding="utf-8")
    out = folder / (source.stem + ".woff")
    subprocess.run(
        [sys.executable, "-m", "fontTools.subset", str(source), f"--text-file={chars}", "--flavor=woff",
         "--layout-features=kern,liga", "--name-IDs=*", "--notdef-outline", f"--output-file={out}"],
        check=True)
    return out.read_bytes()


def inline_script(source):
    # Nothing inside may end the element early.
    if "<!--" in source:
        raise SystemExit("pack.py: a script holds \"<!--\", which an inline script cannot")
    return source.replace("</script", "<\\/script")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", required=True, type=pathlib.Path)
    parser.add_argument("--module", required=True, type=pathlib.Path)
    parser.add_argument("--font-folder", required=True, type=pathlib.Path)
    parser.add_argument("--version", required=True)
    parser.add_argument("--output", required=True, type=pathlib.Path)
    parser.add_argument("--texts", nargs="*", default=[], type=pathlib.Path,
                        help="folders of sources whose strings the page shows (the library's)")
    arguments = parser.parse_args()

    html = (arguments.page / "index.html").read_text(encoding="utf-8")
    css = (arguments.page / "page.css").read_text(encoding="utf-8")
    scripts = [(arguments.page / name).read_text(encoding="utf-8") for name in ("pictures.js", "page.js")]
    module = arguments.module.read_text(encoding="utf-8")
    # The library's own texts (names of measures, notes) come from its sources.
    library_texts = set()
    for folder in arguments.texts:
        for path in sorted(folder.rglob("*")):
            if path.suffix in (".cpp", ".h"):
                library_texts |= set(re.findall(r"[^\x00-\x7f]", path.read_text(encoding="utf-8")))

    text = characters([html, css, *scripts, "".join(library_texts)])
    faces = []
    for weight, name in (("normal", "DejaVuSans.ttf"), ("bold", "DejaVuSans-Bold.ttf")):
        data = subset_font(FONTS / name, arguments.font_folder, text) if (FONTS / name).exists() else None
        if data is None:
            continue
        faces.append(
            "@font-face { font-family: 'Varnelle Sans'; font-style: normal; font-weight: %s; "
            "src: url(data:font/woff;base64,%s) format('woff'); }" % (weight, base64.b64encode(data).decode("ascii")))
    if faces:
        css = "/*\n" + FONT_NOTICE + "\n*/\n" + "\n".join(faces) + "\n" + css

    def put(marker, content):
        nonlocal html
        if marker not in html:
            raise SystemExit(f"pack.py: the page has no {marker}")
        html = html.replace(marker, content, 1)

    html = html.replace("<!-- version -->", arguments.version)
    put("<!-- styles -->", "<style>\n" + css + "\n</style>")
    put("<!-- scripts -->",
        '<script id="varnelle-module">\n' + inline_script(module) + "\n</script>\n" +
        "\n".join("<script>\n" + inline_script(s) + "\n</script>" for s in scripts))
    arguments.output.parent.mkdir(parents=True, exist_ok=True)
    arguments.output.write_text(html, encoding="utf-8")


if __name__ == "__main__":
    main()
