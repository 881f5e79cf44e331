#!/usr/bin/env python3
"""Writes res/sample/: a small documentation set in the frameset layout of Javadoc 1.4 to 8.

The set is data we own, so it is generated from the model below instead of being kept by hand;
run this script again after changing the model and commit its output.
"""
import html
import os
import shutil
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res", "sample")
TITLE = "Quindaloo Sample API"

PACKAGES = {
    "org.sample.geom": "Plane geometry: points, shapes and the transforms that move them.",
    "org.sample.text": "A small text model: documents, ranges of text, styles and a tokenizer.",
}


def ctor(params, doc):
    return ("ctor", None, params, None, doc)


def method(name, params, returns, doc, static=False):
    return ("static method" if static else "method", name, params, returns, doc)


def field(name, ftype, doc):
    return ("field", name, [], ftype, doc)


CLASSES = [
    ("org.sample.geom", "Shape", "interface", None,
     "A closed figure in the plane. Every shape can report its area, its bounds and whether it contains a point.",
     [
         method("area", [], "double", "Returns the area enclosed by this shape, in square units."),
         method("bounds", [], "Rectangle", "Returns the smallest axis-aligned rectangle that holds this shape."),
         method("contains", [("Point", "p")], "boolean", "Tells whether the point lies inside this shape or on its edge."),
         method("transformed", [("Transform", "t")], "Shape", "Returns a copy of this shape moved by the transform."),
     ]),
    ("org.sample.geom", "Point", "class", None,
     "An immutable point with double coordinates.",
     [
         field("ORIGIN", "Point", "The point (0, 0)."),
         ctor([("double", "x"), ("double", "y")], "Creates the point (x, y)."),
         method("getX", [], "double", "Returns the x coordinate."),
         method("getY", [], "double", "Returns the y coordinate."),
         method("distance", [("Point", "other")], "double", "Returns the Euclidean distance to another point."),
         method("translate", [("double", "dx"), ("double", "dy")], "Point", "Returns this point moved by (dx, dy)."),
     ]),
    ("org.sample.geom", "Circle", "class", "Shape",
     "A circle given by its centre and radius.",
     [
         ctor([("Point", "centre"), ("double", "radius")], "Creates a circle; the radius must not be negative."),
         method("area", [], "double", "Returns pi times the square of the radius."),
         method("bounds", [], "Rectangle", "Returns the square that circumscribes the circle."),
         method("contains", [("Point", "p")], "boolean", "Tells whether the point is no farther from the centre than the radius."),
         method("getRadius", [], "double", "Returns the radius."),
         method("transformed", [("Transform", "t")], "Shape", "Returns the circle moved by the transform; a scale changes the radius."),
     ]),
    ("org.sample.geom", "Rectangle", "class", "Shape",
     "An axis-aligned rectangle given by two opposite corners.",
     [
         ctor([("Point", "corner"), ("Point", "opposite")], "Creates the rectangle spanned by two opposite corners."),
         ctor([("double", "x"), ("double", "y"), ("double", "width"), ("double", "height")],
              "Creates a rectangle from its top-left corner and its size."),
         method("area", [], "double", "Returns width times height."),
         method("bounds", [], "Rectangle", "Returns this rectangle."),
         method("contains", [("Point", "p")], "boolean", "Tells whether the point lies within both coordinate ranges."),
         method("getWidth", [], "double", "Returns the width."),
         method("getHeight", [], "double", "Returns the height."),
         method("intersection", [("Rectangle", "other")], "Rectangle",
                "Returns the overlap of two rectangles, or null when they do not overlap."),
         method("transformed", [("Transform", "t")], "Shape", "Returns the rectangle moved by the transform."),
     ]),
    ("org.sample.geom", "Polygon", "class", "Shape",
     "A simple polygon given by its corners in order.",
     [
         ctor([("Point[]", "corners")], "Creates a polygon; at least three corners are needed."),
         method("area", [], "double", "Returns the area by the shoelace formula."),
         method("bounds", [], "Rectangle", "Returns the rectangle spanned by the extreme corners."),
         method("contains", [("Point", "p")], "boolean", "Tells whether the point lies inside, by the even-odd rule."),
         method("corner", [("int", "index")], "Point", "Returns one corner, counted from 0."),
         method("size", [], "int", "Returns the number of corners."),
         method("transformed", [("Transform", "t")], "Shape", "Returns the polygon with every corner transformed."),
     ]),
    ("org.sample.geom", "Transform", "class", None,
     "An affine transform of the plane: a scale, a rotation and a translation, applied in that order.",
     [
         field("IDENTITY", "Transform", "The transform that leaves every point where it is."),
         method("rotation", [("double", "radians")], "Transform", "Returns a rotation about the origin.", static=True),
         method("scale", [("double", "factor")], "Transform", "Returns a uniform scale about the origin.", static=True),
         method("translation", [("double", "dx"), ("double", "dy")], "Transform", "Returns a translation.", static=True),
         method("apply", [("Point", "p")], "Point", "Returns the image of a point."),
         method("then", [("Transform", "next")], "Transform", "Returns the transform that applies this one, then the next."),
         method("inverse", [], "Transform", "Returns the transform that undoes this one."),
     ]),
    ("org.sample.geom", "Canvas", "class", None,
     "Collects shapes in drawing order and answers which shape lies at a point.",
     [
         ctor([("Rectangle", "area")], "Creates an empty canvas of the given area."),
         method("add", [("Shape", "shape")], "void", "Adds a shape on top of the others."),
         method("remove", [("Shape", "shape")], "boolean", "Removes a shape; tells whether it was there."),
         method("shapeAt", [("Point", "p")], "Shape", "Returns the topmost shape that contains the point, or null."),
         method("size", [], "int", "Returns the number of shapes."),
         method("clear", [], "void", "Removes every shape."),
     ]),
    ("org.sample.text", "Document", "class", None,
     "A text with styled ranges. Positions count characters from 0.",
     [
         ctor([], "Creates an empty document."),
         ctor([("String", "text")], "Creates a document holding the text, with no styles."),
         method("length", [], "int", "Returns the number of characters."),
         method("insert", [("int", "position"), ("String", "text")], "void", "Inserts text before the position."),
         method("remove", [("TextRange", "range")], "void", "Removes the characters of a range."),
         method("text", [("TextRange", "range")], "String", "Returns the characters of a range."),
         method("style", [("int", "position")], "Style", "Returns the style in force at a position."),
         method("applyStyle", [("TextRange", "range"), ("Style", "style")], "void", "Gives a range a style."),
     ]),
    ("org.sample.text", "TextRange", "class", None,
     "A half-open range of positions [start, end).",
     [
         ctor([("int", "start"), ("int", "end")], "Creates a range; start must not exceed end."),
         method("getStart", [], "int", "Returns the first position of the range."),
         method("getEnd", [], "int", "Returns the position after the range."),
         method("length", [], "int", "Returns end minus start."),
         method("contains", [("int", "position")], "boolean", "Tells whether the position lies in the range."),
         method("isEmpty", [], "boolean", "Tells whether the range holds no position."),
     ]),
    ("org.sample.text", "Style", "class", None,
     "How a range of text looks: weight, slant and size.",
     [
         field("PLAIN", "Style", "Regular weight, upright, size 12."),
         ctor([("boolean", "bold"), ("boolean", "italic"), ("int", "size")], "Creates a style."),
         method("isBold", [], "boolean", "Tells whether the text is bold."),
         method("isItalic", [], "boolean", "Tells whether the text is italic."),
         method("getSize", [], "int", "Returns the size in points."),
         method("withSize", [("int", "size")], "Style", "Returns this style with another size."),
     ]),
    ("org.sample.text", "Tokenizer", "class", None,
     "Cuts a document into words, numbers and punctuation.",
     [
         ctor([("Document", "document")], "Creates a tokenizer positioned at the start of the document."),
         method("hasNext", [], "boolean", "Tells whether another token follows."),
         method("next", [], "Token", "Returns the next token and moves past it."),
         method("reset", [], "void", "Moves back to the start of the document."),
     ]),
    ("org.sample.text", "Token", "class", None,
     "One token found by the tokenizer: its kind and where it lies.",
     [
         method("kind", [], "Token.Kind", "Returns whether this is a word, a number or punctuation."),
         method("range", [], "TextRange", "Returns the range the token covers."),
         method("length", [], "int", "Returns the number of characters of the token."),
         method("text", [], "String", "Returns the characters of the token."),
     ]),
]

CLASS_PKG = {name: pkg for pkg, name, *_ in CLASSES}


def pkg_dir(pkg):
    return pkg.replace(".", "/")


def class_href(name, from_root=True):
    path = f"{pkg_dir(CLASS_PKG[name])}/{name}.html"
    return path if from_root else f"{name}.html"


def qualified(tname):
    base = tname.rstrip("[]")
    dims = (len(tname) - len(base)) // 2
    if base in CLASS_PKG:
        base = f"{CLASS_PKG[base]}.{base}"
    elif base == "String":
        base = "java.lang.String"
    elif base == "Token.Kind":
        base = "org.sample.text.Token.Kind"
    return base + ":A" * dims


def anchor(cls, member):
    kind, name, params, _, _ = member
    if kind == "field":
        return name
    return f"{cls if kind == 'ctor' else name}-{'-'.join(qualified(t) for t, _ in params)}-"


def label(cls, member):
    kind, name, params, _, _ = member
    if kind == "field":
        return name
    return f"{cls if kind == 'ctor' else name}({', '.join(t for t, _ in params)})"


def type_link(tname, prefix):
    base = tname.rstrip("[]")
    if base in CLASS_PKG:
        return f'<a href="{prefix}{class_href(base)}">{base}</a>{tname[len(base):]}'
    return html.escape(tname)


def page(title, body, prefix, frame=False):
    head = (
        '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" "http://www.w3.org/TR/html4/loose.dtd">\n'
        '<!-- NewPage -->\n<html lang="en">\n<head>\n'
        '<meta http-equiv="Content-Type" content="text/html; charset=UTF-8">\n'
        f"<title>{html.escape(title)}</title>\n"
        f'<link rel="stylesheet" type="text/css" href="{prefix}stylesheet.css" title="Style">\n'
        "</head>\n"
    )
    return head + f"<body>\n{body}</body>\n</html>\n"


def nav_bar(prefix, here):
    items = [("Overview", "overview-summary.html"), ("Index", "index-all.html")]
    cells = "".join(
        f'<li class="navBarCell1Rev">{text}</li>' if text == here else f'<li><a href="{prefix}{href}">{text}</a></li>'
        for text, href in items
    )
    frames = (f'<ul class="navList"><li><a href="{prefix}index.html" target="_top">Frames</a></li>'
              f'<li><a href="{prefix}allclasses-noframe.html">All Classes</a></li></ul>')
    return f'<div class="topNav"><ul class="navList" title="Navigation">{cells}</ul>{frames}</div>\n'


def signature(cls, member, prefix):
    kind, name, params, returns, _ = member
    args = ", ".join(f"{type_link(t, prefix)}&nbsp;{p}" for t, p in params)
    if kind == "field":
        return f"public static final&nbsp;{type_link(returns, prefix)} {name}"
    if kind == "ctor":
        return f"public&nbsp;{cls}({args})"
    static = "static&nbsp;" if kind == "static method" else ""
    return f"public&nbsp;{static}{type_link(returns, prefix)}&nbsp;{name}({args})"


def summary_table(title, cls, members, prefix):
    if not members:
        return ""
    rows = []
    for i, m in enumerate(members):
        kind, name, params, returns, doc = m
        link_text = cls if kind == "ctor" else name
        args = ", ".join(f"{type_link(t, prefix)}&nbsp;{p}" for t, p in params)
        call = "" if kind == "field" else f"({args})"
        first = "" if kind == "ctor" else f'<td class="colFirst"><code>{type_link(returns, prefix)}</code></td>'
        rows.append(
            f'<tr class="{"altColor" if i % 2 == 0 else "rowColor"}">{first}'
            f'<td class="colLast"><code><span class="memberNameLink"><a href="#{anchor(cls, m)}">{link_text}</a>'
            f'</span>{call}</code><div class="block">{html.escape(doc)}</div></td></tr>'
        )
    return (f'<h3>{title} Summary</h3>\n<table class="memberSummary" border="0" cellpadding="3" cellspacing="0">\n'
            + "\n".join(rows) + "\n</table>\n")


def class_page(pkg, cls, kind, implements, doc, members):
    prefix = "../" * (pkg.count(".") + 1)
    fields = [m for m in members if m[0] == "field"]
    ctors = [m for m in members if m[0] == "ctor"]
    methods = [m for m in members if m[0] not in ("field", "ctor")]
    decl = f"public {'interface' if kind == 'interface' else 'class'} <span class=\"typeNameLabel\">{cls}</span>"
    if implements:
        decl += f"\nimplements {type_link(implements, prefix)}"
    details = []
    for m in members:
        details.append(
            f'<a name="{html.escape(anchor(cls, m))}">\n<!--   -->\n</a>\n<ul class="blockList"><li class="blockList">\n'
            f"<h4>{cls if m[0] == 'ctor' else m[1]}</h4>\n<pre>{signature(cls, m, prefix)}</pre>\n"
            f'<div class="block">{html.escape(m[4])}</div>\n</li></ul>\n'
        )
    body = (
        nav_bar(prefix, None)
        + f'<div class="header"><div class="subTitle">{pkg}</div>\n'
        f'<h2 title="{kind.title()} {cls}" class="title">{kind.title()} {cls}</h2></div>\n'
        f'<div class="contentContainer"><div class="description"><pre>{decl}</pre>\n'
        f'<div class="block">{html.escape(doc)}</div></div>\n'
        + summary_table("Field", cls, fields, prefix)
        + summary_table("Constructor", cls, ctors, prefix)
        + summary_table("Method", cls, methods, prefix)
        + '<div class="details">\n' + "".join(details) + "</div>\n</div>\n"
    )
    return page(f"{cls} ({TITLE})", body, prefix)


def index_entries():
    entries = []
    for pkg, doc in PACKAGES.items():
        href = f"{pkg_dir(pkg)}/package-summary.html"
        entries.append((pkg, f'<dt><a href="{href}">{pkg}</a> - package {pkg}</dt>\n<dd>{html.escape(doc)}</dd>'))
    for pkg, cls, kind, _, doc, members in CLASSES:
        href = class_href(cls)
        word = "Interface" if kind == "interface" else "Class"
        entries.append((cls,
                        f'<dt><a href="{href}" title="{kind} in {pkg}"><span class="typeNameLink">{cls}</span></a>'
                        f' - {word} in <a href="{pkg_dir(pkg)}/package-summary.html">{pkg}</a></dt>\n'
                        f'<dd><div class="block">{html.escape(doc)}</div></dd>'))
        for m in members:
            what = {"ctor": "Constructor for", "field": "Static variable in", "method": "Method in",
                    "static method": "Static method in"}[m[0]]
            container = "interface" if kind == "interface" else "class"
            entries.append((cls if m[0] == "ctor" else m[1],
                            f'<dt><span class="memberNameLink"><a href="{href}#{html.escape(anchor(cls, m))}">'
                            f'{html.escape(label(cls, m))}</a></span> - {what} {container} {pkg}.'
                            f'<a href="{href}" title="{kind} in {pkg}">{cls}</a></dt>\n'
                            f'<dd><div class="block">{html.escape(m[4])}</div></dd>'))
    entries.sort(key=lambda e: (e[0].lower(), e[1]))
    return entries


def index_all():
    entries = index_entries()
    letters = sorted({e[0][0].upper() for e in entries})
    bar = " ".join(f'<a href="#I:{c}">{c}</a>' for c in letters)
    parts = [nav_bar("", "Index"), f'<div class="contentContainer">{bar}\n']
    for c in letters:
        parts.append(f'<a name="I:{c}">\n<!--   -->\n</a>\n<h2 class="title">{c}</h2>\n<dl>\n')
        parts.append("\n".join(e[1] for e in entries if e[0][0].upper() == c))
        parts.append("\n</dl>\n")
    parts.append(f"{bar}</div>\n")
    return page(f"Index ({TITLE})", "".join(parts), "")


def class_list(target, prefix, classes):
    def text(c, k):
        return f'<span class="interfaceName">{c}</span>' if k == "interface" else c

    items = "\n".join(
        f'<li><a href="{prefix}{class_href(c)}" title="{k} in {p}"{target}>{text(c, k)}</a></li>'
        for p, c, k in sorted(classes, key=lambda t: t[1]))
    return f'<ul title="Classes">\n{items}\n</ul>\n'


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


STYLESHEET = """body { font-family: 'DejaVu Sans', Arial, sans-serif; font-size: 14px; color: #353833; margin: 0; }
a:link, a:visited { color: #4a6782; text-decoration: none; }
a:hover { color: #bb7a2a; }
.topNav { background: #4d7a97; padding: 6px 10px; overflow: hidden; }
.topNav a:link, .topNav a:visited { color: #ffffff; }
ul.navList { list-style: none; margin: 0; padding: 0; float: left; }
ul.navList li { display: inline; padding: 0 12px 0 0; color: #ffffff; }
.navBarCell1Rev { background: #f8981d; color: #253441 !important; padding: 2px 6px; }
.header, .contentContainer { padding: 8px 16px; }
.subTitle { margin: 6px 0; }
h1, h2 { color: #2c4557; }
h4 { background: #dee3e9; margin: 14px 0 4px; padding: 4px 6px; }
pre { font-family: 'DejaVu Sans Mono', monospace; font-size: 13px; }
table.memberSummary { border-collapse: collapse; width: 100%; margin-bottom: 12px; }
table.memberSummary td { padding: 4px 8px; vertical-align: top; }
tr.altColor { background: #ffffff; }
tr.rowColor { background: #eeeeef; }
.block { margin: 2px 0 6px 0; }
.bar { font-size: 15px; font-weight: bold; padding: 4px 8px; background: #dee3e9; margin: 0; }
.indexContainer h2 { font-size: 16px; margin: 6px 8px; }
ul.blockList { list-style: none; padding-left: 0; }
.indexContainer ul { list-style: none; padding-left: 8px; margin: 4px 0; }
.interfaceName { font-style: italic; }
dl dt { margin-top: 8px; }
"""


def main():
    if os.path.isdir(ROOT):
        shutil.rmtree(ROOT)
    all_classes = [(p, c, k) for p, c, k, *_ in CLASSES]
    write("stylesheet.css", STYLESHEET)
    write("package-list", "".join(f"{p}\n" for p in PACKAGES))
    write("index.html", (
        '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Frameset//EN" "http://www.w3.org/TR/html4/frameset.dtd">\n'
        f'<html lang="en">\n<head>\n<meta http-equiv="Content-Type" content="text/html; charset=UTF-8">\n'
        f"<title>{TITLE}</title>\n</head>\n"
        '<frameset cols="20%,80%" title="Documentation frame">\n'
        '<frameset rows="30%,70%" title="Left frames">\n'
        '<frame src="overview-frame.html" name="packageListFrame" title="All Packages">\n'
        '<frame src="allclasses-frame.html" name="packageFrame" title="All classes and interfaces">\n'
        "</frameset>\n"
        '<frame src="overview-summary.html" name="classFrame" title="Package, class and interface descriptions"'
        ' scrolling="yes">\n'
        "<noframes>\n<h2>Frame Alert</h2>\n<p>This document is designed to be viewed using the frames feature."
        ' Link to <a href="overview-summary.html">Non-frame version</a>.</p>\n</noframes>\n'
        "</frameset>\n</html>\n"))
    pkg_items = "\n".join(
        f'<li><a href="{pkg_dir(p)}/package-frame.html" target="packageFrame">{p}</a></li>' for p in PACKAGES)
    write("overview-frame.html", page(f"Overview List ({TITLE})",
                                      f'<div class="indexContainer">\n<h2 title="Packages">{TITLE}</h2>\n'
                                      '<ul><li><a href="allclasses-frame.html" target="packageFrame">All Classes</a>'
                                      f'</li></ul>\n<ul title="Packages">\n{pkg_items}\n</ul>\n</div>\n', ""))
    write("allclasses-frame.html", page(f"All Classes ({TITLE})",
                                        '<h1 class="bar">All Classes</h1>\n<div class="indexContainer">\n'
                                        + class_list(' target="classFrame"', "", all_classes) + "</div>\n", ""))
    write("allclasses-noframe.html", page(f"All Classes ({TITLE})",
                                          '<h1 class="bar">All Classes</h1>\n<div class="indexContainer">\n'
                                          + class_list("", "", all_classes) + "</div>\n", ""))
    rows = "\n".join(
        f'<tr><td class="colFirst"><a href="{pkg_dir(p)}/package-summary.html">{p}</a></td>'
        f'<td class="colLast"><div class="block">{html.escape(d)}</div></td></tr>' for p, d in PACKAGES.items())
    write("overview-summary.html", page(f"Overview ({TITLE})",
                                        nav_bar("", "Overview")
                                        + f'<div class="header"><h1 class="title">{TITLE}</h1>\n'
                                        '<div class="block">A small documentation set for trying Quindaloo: look up '
                                        '<code>area</code>, <code>Circle</code> or <code>length</code>.</div></div>\n'
                                        '<div class="contentContainer"><table class="memberSummary">\n'
                                        f"{rows}\n</table></div>\n", ""))
    for pkg, doc in PACKAGES.items():
        prefix = "../" * (pkg.count(".") + 1)
        mine = [(p, c, k) for p, c, k in all_classes if p == pkg]
        write(f"{pkg_dir(pkg)}/package-frame.html", page(
            f"{pkg} ({TITLE})",
            f'<h1 class="bar"><a href="package-summary.html" target="classFrame">{pkg}</a></h1>\n'
            '<div class="indexContainer">\n' + class_list(' target="classFrame"', prefix, mine) + "</div>\n",
            prefix))
        rows = "\n".join(
            f'<tr><td class="colFirst"><a href="{c}.html">{c}</a></td><td class="colLast"><div class="block">'
            f"{html.escape(d)}</div></td></tr>"
            for p, c, k, _, d, _ in CLASSES if p == pkg)
        write(f"{pkg_dir(pkg)}/package-summary.html", page(
            f"{pkg} ({TITLE})",
            nav_bar(prefix, None) + f'<div class="header"><h1 title="Package" class="title">Package {pkg}</h1>\n'
            f'<div class="block">{html.escape(doc)}</div></div>\n'
            f'<div class="contentContainer"><table class="memberSummary">\n{rows}\n</table></div>\n', prefix))
    for pkg, cls, kind, implements, doc, members in CLASSES:
        write(class_href(cls), class_page(pkg, cls, kind, implements, doc, members))
    write("index-all.html", index_all())


if __name__ == "__main__":
    sys.exit(main())
