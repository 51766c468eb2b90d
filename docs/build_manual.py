#!/usr/bin/python3
"""Builds the program's manuals from their Markdown sources into HTML.

    build_manual.py SOURCE_DIR OUTPUT_DIR

SOURCE_DIR holds one folder per manual (user/, technical/), each with its
chapters as NN-name.md in reading order and a title.txt, and style.css.
OUTPUT_DIR receives, per manual, one page per chapter (name.html) and an
index.html with the chapter list, and for the help window:

    contents.tsv   manual, level, page#anchor, title   (every heading, in order)
    keywords.tsv   keyword, page#anchor, title          (the index)

Every heading gets an id (written as {#id} in the source, or made from its
text). A keyword is declared in the source as a comment line
"<!-- index: first term; second term -->" and points at the heading above
it. Links between pages are written as page.html#anchor; the build fails on a
link whose page or anchor does not exist, so that a reader never meets a dead
link.
"""
import html
import os
import re
import sys

import markdown

EXTENSIONS = ["toc", "tables", "fenced_code", "attr_list", "def_list", "sane_lists"]
HEADING = re.compile(r'<h([1-6]) id="([^"]+)">(.*?)</h\1>', re.S)
INDEX = re.compile(r"^<!--\s*index:\s*(.*?)\s*-->\s*$", re.M)
LINK = re.compile(r'href="([^"#:]*\.html)?(?:#([^"]*))?"')
TAGS = re.compile(r"<[^>]+>")


def chapters(folder):
    names = sorted(n for n in os.listdir(folder) if re.match(r"\d\d-.+\.md$", n))
    return [(n, n[3:-3] + ".html") for n in names]


def plain(text):
    return html.unescape(TAGS.sub("", text)).strip()


def page(title, manual_title, body, previous, following, contents_link=True):
    nav = ['<a href="index.html">Contents</a>'] if contents_link else []
    if previous:
        nav.insert(0, '<a href="%s">Previous: %s</a>' % previous)
    if following:
        nav.append('<a href="%s">Next: %s</a>' % following)
    bar = ('<p class="nav">' + " &middot; ".join(nav) + "</p>") if nav else ""
    return (
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        '<title>%s - %s</title>\n<link rel="stylesheet" href="../style.css">\n</head>\n<body>\n'
        "%s\n%s\n%s\n</body>\n</html>\n"
    ) % (html.escape(title), html.escape(manual_title), bar, body, bar)


def build_manual(source, output, manual):
    folder = os.path.join(source, manual)
    with open(os.path.join(folder, "title.txt"), encoding="utf-8") as f:
        manual_title = f.read().strip()
    pages = []
    for name, target in chapters(folder):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            text = f.read()
        # Keywords ride through the Markdown converter as placeholders that
        # land after the heading they belong to.
        keywords = []

        def mark(match):
            keywords.append([t.strip() for t in match.group(1).split(";") if t.strip()])
            return "\nKELDAINDEX%dKELDAINDEX\n" % (len(keywords) - 1)

        text = INDEX.sub(mark, text)
        converter = markdown.Markdown(extensions=EXTENSIONS, extension_configs={"toc": {"permalink": False}})
        # Borders as attributes too: the program's help window (Qt's rich
        # text) draws table rules from them, browsers from the style sheet.
        body = converter.convert(text).replace("<table>", '<table border="1" cellspacing="0" cellpadding="4">')
        pages.append([target, body, keywords])

    contents, index, anchors, search = [], [], {}, []
    for entry in pages:
        target, body, keywords = entry
        anchors[target] = set(re.findall(r'id="([^"]+)"', body))
        last = None
        pieces = re.split(r"<p>KELDAINDEX(\d+)KELDAINDEX</p>\n?", body)
        for i, piece in enumerate(pieces):
            if i % 2 == 0:
                for level, anchor, title in HEADING.findall(piece):
                    contents.append((manual, int(level), "%s/%s#%s" % (manual, target, anchor), plain(title)))
                    last = (anchor, plain(title))
            elif last is None:
                sys.exit("%s/%s: an index comment before the first heading" % (manual, target))
            else:
                for term in keywords[int(piece)]:
                    index.append((term, "%s/%s#%s" % (manual, target, last[0]), last[1]))
        entry[1] = "".join(pieces[0::2])
        # The words of each section, for the help window's search.
        parts = HEADING.split(entry[1])
        for k in range(1, len(parts), 4):
            level, anchor, title, text = parts[k], parts[k + 1], parts[k + 2], parts[k + 3]
            words = " ".join(plain(title + " " + text).split()).lower()
            search.append(("%s/%s#%s" % (manual, target, anchor), plain(title), words))
        entry.append(next((plain(t) for lvl, a, t in HEADING.findall(entry[1]) if lvl == "1"), manual_title))

    titles = {p[0]: p[3] for p in pages}
    for k, (target, body, keywords, title) in enumerate(pages):
        previous = (pages[k - 1][0], html.escape(titles[pages[k - 1][0]])) if k > 0 else None
        following = (pages[k + 1][0], html.escape(titles[pages[k + 1][0]])) if k + 1 < len(pages) else None
        os.makedirs(os.path.join(output, manual), exist_ok=True)
        with open(os.path.join(output, manual, target), "w", encoding="utf-8") as f:
            f.write(page(title, manual_title, body, previous, following))

    items = []
    for m, level, href, title in contents:
        if level <= 2:
            items.append('<li class="level%d"><a href="%s">%s</a></li>' % (level, href.split("/", 1)[1], html.escape(title)))
    body = "<h1 id=\"contents\">%s</h1>\n<ul class=\"contents\">\n%s\n</ul>" % (html.escape(manual_title), "\n".join(items))
    with open(os.path.join(output, manual, "index.html"), "w", encoding="utf-8") as f:
        f.write(page("Contents", manual_title, body, None, None, contents_link=False))
    anchors["index.html"] = {"contents"}
    contents.insert(0, (manual, 0, "%s/index.html#contents" % manual, manual_title))
    return manual_title, contents, index, anchors, [p[:2] for p in pages], search


def check_links(output, manual, pages, all_anchors):
    broken = []
    for target, body in pages:
        for href, anchor in LINK.findall(body):
            if href.startswith("../"):
                other, page_name = href[3:].split("/", 1)
            else:
                other, page_name = manual, href or target
            known = all_anchors.get(other, {})
            if page_name not in known:
                broken.append("%s/%s: link to %s, a page that does not exist" % (manual, target, href))
            elif anchor and anchor not in known[page_name]:
                broken.append("%s/%s: link to %s#%s, an anchor that does not exist" % (manual, target, href, anchor))
    return broken


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: build_manual.py SOURCE_DIR OUTPUT_DIR")
    source, output = sys.argv[1], sys.argv[2]
    os.makedirs(output, exist_ok=True)
    # The user's manual first, then the technical manual (and any other).
    manuals = sorted((d for d in os.listdir(source) if os.path.isfile(os.path.join(source, d, "title.txt"))),
                     key=lambda d: (d != "user", d))
    contents, index, anchors, built, search = [], [], {}, {}, []
    for manual in manuals:
        title, c, i, a, pages, s = build_manual(source, output, manual)
        contents += c
        index += i
        search += s
        anchors[manual] = a
        built[manual] = pages
    broken = []
    for manual in manuals:
        broken += check_links(output, manual, built[manual], anchors)
    if broken:
        sys.exit("\n".join(broken))
    with open(os.path.join(source, "style.css"), encoding="utf-8") as f:
        css = f.read()
    with open(os.path.join(output, "style.css"), "w", encoding="utf-8") as f:
        f.write(css)
    with open(os.path.join(output, "contents.tsv"), "w", encoding="utf-8") as f:
        for manual, level, href, title in contents:
            f.write("%s\t%d\t%s\t%s\n" % (manual, level, href, title))
    with open(os.path.join(output, "search.tsv"), "w", encoding="utf-8") as f:
        for target, title, words in search:
            f.write("%s\t%s\t%s\n" % (target, title, words))
    with open(os.path.join(output, "keywords.tsv"), "w", encoding="utf-8") as f:
        for term, href, title in sorted(index, key=lambda e: (e[0].lower(), e[1])):
            f.write("%s\t%s\t%s\n" % (term, href, title))


if __name__ == "__main__":
    main()
