#!/usr/bin/env python3
"""Writes the seed corpora of the builder's fuzz targets: the pages of the builder's own fixtures, in
each target's input form, and pages cut short or carrying out-of-range numbers, entities and
character sets. Run again after changing it; the files are committed."""
import os

here = os.path.dirname(os.path.abspath(__file__))
fixtures = os.path.join(here, "..", "tests", "builder", "fixtures")
corpus = os.path.join(here, "corpus")


def fixture(path):
    with open(os.path.join(fixtures, path), "rb") as f:
        return f.read()


def write(target, name, data):
    os.makedirs(os.path.join(corpus, target), exist_ok=True)
    with open(os.path.join(corpus, target, name), "wb") as f:
        f.write(data)


def fields(*parts):
    return b"\0".join(p if isinstance(p, bytes) else p.encode("latin-1") for p in parts)


def with_cuts(target, name, data, make):
    """The input whole, and cut in the middle of its text (a truncated page)."""
    write(target, name, make(data))
    write(target, name + "_truncated", make(data[: len(data) // 2]))


# Index pages.
for name, path, page in [("jdk1_1", "jdk1.1/AllNames.html", "AllNames.html"),
                         ("jdk6", "jdk6-frames/index-all.html", "index-all.html"),
                         ("jdk8", "jdk8/index-files/index-4.html", "index-files/index-4.html"),
                         ("jdk11", "jdk11/index-all.html", "index-all.html"),
                         ("jdk17", "jdk17/index-files/index-1.html", "index-files/index-1.html")]:
    with_cuts("indexpage", name, fixture(path), lambda d, p=page: fields(p, d))
write("indexpage", "climbing_links", fields("index-files/index-1.html",
      b'<dl><dt><a href="../../../x/A.html">A</a> - Class in x</dt><dt><a href="/abs/B.html">B</a> - Class in y</dt>'
      b'<dt><a href="A.html#m(int)">m(int)</a> - Method in class <a href="A.html">A</a></dt></dl>'))
write("indexpage", "odd_entities", fields("index-all.html",
      b'<dl><dt><a href="p/A.html#&#99999999999;">&#x110000;&#xD800;&#0;&#;&amp</a> - Method in class p.'
      b'<a href="p/A.html">A&#8203;</a></dt><dt><a href="p/A.html">\xff\xfe@A\r\nB</a> - Class in p</dt></dl>'))
write("indexpage", "unclosed_tags", fields("index-all.html", b'<dl><dt><a href="p/A.html"<b>A</b - Class in p<dt><a href='))
write("indexpage", "declared_charset", fields("index-all.html",
      b'<meta charset="windows-1252"><dl><dt><a href="p/\x80.html">\x80\x81\x8d</a> - Class in p</dt></dl>'))
write("indexpage", "bogus_charset", fields("index-all.html",
      b'<meta charset="no-such-set-ever"><dl><dt><a href="p/A.html">A</a> - Class in p</dt></dl>'))

# Search-index scripts: the first byte picks the kind (0 module, 1 package, 2 type, 3 member).
for kind, name, path in [(3, "jdk11_members", "jdk11/member-search-index.js"),
                         (1, "jdk11_packages", "jdk11/package-search-index.js"),
                         (2, "jdk11_types", "jdk11/type-search-index.js"),
                         (3, "jdk17_members", "jdk17/member-search-index.js"),
                         (0, "jdk17_modules", "jdk17/module-search-index.js"),
                         (1, "jdk17_packages", "jdk17/package-search-index.js"),
                         (2, "jdk17_types", "jdk17/type-search-index.js")]:
    with_cuts("searchscript", name, fixture(path), lambda d, k=kind: bytes([k]) + d)
write("searchscript", "numbers_out_of_range", bytes([3]) +
      b'memberSearchIndex = [{"p":"a","c":"B","l":"m()","k":"99999999999999999999"},{"p":"a","c":"B","l":"n","k":"-7"}];')
write("searchscript", "escapes", bytes([2]) +
      b'typeSearchIndex = [{"p":"a\\u00","l":"\\uD800\\uDC00\\uDFFF\\\\","u":"a/\\"B.html"},{"l":"\\x41"}];')
write("searchscript", "unterminated", bytes([2]) + b'typeSearchIndex = [{"p":"a","l":"B')
write("searchscript", "nested_brackets", bytes([1]) + b'packageSearchIndex = [[{"l":"x"}],{"l":"y","m":"mod"}]]];')
write("searchscript", "module_packages", bytes([1]) +
      b'packageSearchIndex = [{"m":"java.base","l":"java.lang"},{"m":"ab","l":"ab.c"},{"l":"All Packages","u":"allpackages-index.html"}];')

# Class lists: PAGEPATH, PACKAGE, MODULES, HTML.
for name, path, page, package, modules in [
        ("jdk1_1_package", "jdk1.1/Package-demo.shapes.html", "Package-demo.shapes.html", "demo.shapes", ""),
        ("jdk8_frame", "noindex8/allclasses-frame.html", "allclasses-frame.html", "", ""),
        ("jdk8_summary", "jdk8/com/dd/plist/package-summary.html", "com/dd/plist/package-summary.html", "com.dd.plist", ""),
        ("jdk17_summary", "noindex17/geo.core/org/geo/package-summary.html", "geo.core/org/geo/package-summary.html",
         "org.geo", "geo.core"),
        ("jdk11_summary", "jdk11/org/junit/runners/package-summary.html", "org/junit/runners/package-summary.html",
         "org.junit.runners", "")]:
    with_cuts("classlist", name, fixture(path), lambda d, a=page, b=package, c=modules: fields(a, b, c, d))
write("classlist", "links_out", fields("p/package-summary.html", "p", "m1 m2",
      b'<a href="../../../Out.html">Out</a><a href="Q.html">Q</a><a href="m1/p/R.html">R</a><a href="http://x/S.html">S</a>'))

# Class pages: PACKAGE, NESTED, URL, HTML.
for name, path, package, nested, url in [
        ("jdk1_1", "jdk1.1/demo.shapes.Circle.html", "demo.shapes", "Circle", "demo.shapes.Circle.html"),
        ("jdk6", "jdk6-frames/org/kit/Widget.html", "org.kit", "Widget", "org/kit/Widget.html"),
        ("jdk8_nested", "jdk8/com/dd/plist/NSDictionary.Entry.html", "com.dd.plist", "NSDictionary.Entry",
         "com/dd/plist/NSDictionary.Entry.html"),
        ("jdk8", "jdk8/com/dd/plist/NSSet.html", "com.dd.plist", "NSSet", "com/dd/plist/NSSet.html"),
        ("jdk11", "jdk11/org/junit/runners/MethodSorters.html", "org.junit.runners", "MethodSorters",
         "org/junit/runners/MethodSorters.html"),
        ("jdk17", "jdk17/geo.core/org/geo/Box.html", "org.geo", "Box", "geo.core/org/geo/Box.html")]:
    with_cuts("classpage", name, fixture(path), lambda d, a=package, b=nested, c=url: fields(a, b, c, d))
write("classpage", "odd_anchors", fields("p", "A", "p/A.html",
      b'<h2 id="method.detail">Method Detail</h2><a id="m(int[],java.lang.String...)"></a><h3>m</h3>'
      b'<a name="-"></a><h4>-</h4><a id="x-java.util.List-"></a><h4>x</h4><a id="(((("></a><h4>y</h4>'
      b'<a id="@z"></a><h4>@z</h4><section class="detail" id="w()"><h3>w</h3>'))
write("classpage", "unnamed_package", fields("", "A", "A.html", b'<h2>Field Detail</h2><a name="f"><h3>f</h3>'))

# Element and package lists.
write("elementlist", "jdk6", fixture("jdk6-frames/package-list"))
write("elementlist", "jdk11", fixture("jdk11/element-list"))
write("elementlist", "jdk17", fixture("jdk17/element-list"))
write("elementlist", "odd_lines", b"module:\nmodule:m\r\n\r\n  p.q  \nmodule:m2\n\xff\xfe\np\0q\nmodule:module:x")

# Page text: whole pages, with or without a declared character set.
write("pagetext", "utf8", b'<meta charset="utf-8"><p title="caf\xc3\xa9">caf\xc3\xa9 &amp; &lt;b&gt; &#8203;&nbsp;x</p>')
write("pagetext", "latin1", b'<meta http-equiv="Content-Type" content="text/html; charset=ISO-8859-1"><p>caf\xe9 \xa0 x</p>')
write("pagetext", "windows1252_undefined", b'<meta charset="windows-1252"><p>\x80\x81\x8d\x8f\x90\x9d</p>')
write("pagetext", "no_charset_invalid_utf8", b"<html><p>\xc3\x28 \xed\xa0\x80 \xf4\x90\x80\x80 \xc0\xaf</p>")
write("pagetext", "entities", b"<p>&#0; &#xD800; &#x110000; &#99999999999999; &#x; &; &amp &unknown; &#65</p>")
write("pagetext", "charset_cut", b'<meta charset="')
write("pagetext", "index_page", fixture("jdk8/index-files/index-4.html"))

# Addresses: PAGEFOLDER, HREF.
for name, folder, href in [("plain", "index-files/", "../p/A.html#m(int)"),
                           ("climb", "a/", "../../x.html"),
                           ("dots", "a/b/", "./.././c/../d.html"),
                           ("absolute", "", "/etc/passwd"),
                           ("other_site", "", "https://example.org/A.html"),
                           ("anchor_only", "p/", "#m()"),
                           ("escapes", "p/", "A%2e%2e/%2F..%ZZ%4.html"),
                           ("blanks_and_bytes", "p q/", 'B C@"\xff.html#a b'),
                           ("scheme_like", "", "javascript:alert(1)"),
                           ("backslash", "", "..\\..\\x.html")]:
    write("urlpath", name, fields(folder, href))
