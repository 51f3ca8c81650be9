import assert from "node:assert/strict";
import { test } from "node:test";
import { clipped, disclosedPage, maskedPath } from "../../../companions/extension/shared/disclosure.js";

const page = { address: "https://example.org:8443/a/b?secret=1#part", title: "Title",
  description: "About" };
const withoutQuery = { ...page, address: "https://example.org:8443/a/b#part" };

test("each level tells exactly what it says", () => {
  const origin = "https://example.org:8443";
  assert.deepEqual(disclosedPage(withoutQuery, "host"), { origin, path: "/", title: "", description: "" });
  assert.deepEqual(disclosedPage(withoutQuery, "path"), { origin, path: "/a/b", title: "", description: "" });
  assert.deepEqual(disclosedPage(page, "title"), { origin, path: "/a/b", title: "Title", description: "About" });
});

test("a page with a query is not told about where its title may not be", () => {
  assert.equal(disclosedPage(page, "host"), null);
  assert.equal(disclosedPage(page, "path"), null);
});

test("without a known level nothing is told", () => {
  for (const level of [null, undefined, "", "everything", "toString"]) {
    assert.equal(disclosedPage(withoutQuery, level), null);
  }
});

test("private pages are told about at no level", () => {
  for (const address of ["http://localhost/", "http://192.168.0.1/a", "file:///a", "https://nas.local/"]) {
    assert.equal(disclosedPage({ ...page, address }, "title"), null, address);
  }
});

test("neither query nor fragment nor password is ever in what is told", () => {
  const told = JSON.stringify(disclosedPage(
    { ...page, address: "https://me:word@example.org/p?query=1#fragment" }, "title"));
  for (const secret of ["query", "fragment", "word", "me:"]) assert.ok(!told.includes(secret), secret);
});

test("a title that is no text is an empty one", () => {
  const told = disclosedPage({ ...page, title: { toString: () => "x" }, description: undefined }, "title");
  assert.equal(told.title, "");
  assert.equal(told.description, "");
});

for (const [path, masked] of [
  ["/a/b", "/a/b"],
  ["/shared/1f8a09c27b6e4d13a5c0/notes", "/shared/*/notes"],
  ["/E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "/*"],
  ["/1f8a09c27b6e4d13a5c", "/1f8a09c27b6e4d13a5c"],
  ["/a-very-long-title-of-an-article", "/a-very-long-title-of-an-article"],
  ["/12345678901234567890", "/12345678901234567890"],
  ["/%E4%B8%AD%E6%96%87%E6%A0%87%E9%A2%98", "/%E4%B8%AD%E6%96%87%E6%A0%87%E9%A2%98"],
  ["/%61%62%63%64%65%66%67%68%69%6a%6b%6c%6d%6e%6f%70%71%72%73%31", "/*"],
  ["/broken%E4abcdefghijklmnopqrst1", "/*"],
  ["/", "/"],
]) {
  test(`the path ${path} is told as ${masked}`, () => assert.equal(maskedPath(path), masked));
}

test("a long path is cut at a segment and stays a path", () => {
  const told = maskedPath("/segment".repeat(1000));
  assert.ok(told.length <= 1024 && told.startsWith("/segment/") && told.endsWith("/"));
  assert.equal(maskedPath(`/${"a".repeat(2000)}`), "/");
});

test("a title is one line, within the limit and never cut inside a character", () => {
  assert.equal(clipped("  a\n\tb\u0000c\u2028d ", 200), "a b c d");
  assert.equal(clipped("x".repeat(300), 200).length, 200);
  assert.equal(clipped("😀".repeat(150), 199), "😀".repeat(99));
  assert.equal(clipped("a\ud800b", 200), "a\ufffdb");
  assert.equal(clipped("y".repeat(50_000_000), 200).length, 200);
});
