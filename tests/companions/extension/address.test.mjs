import assert from "node:assert/strict";
import { test } from "node:test";
import { identityOf, isPublic, siteOf } from "../../../companions/extension/shared/address.js";

test("a page's identity keeps its query and loses fragment, user and password", () => {
  assert.equal(identityOf("https://me:secret@example.org/watch?v=1#t=9"), "https://example.org/watch?v=1");
  assert.notEqual(identityOf("https://example.org/watch?v=1"), identityOf("https://example.org/watch?v=2"));
  assert.equal(identityOf("HTTPS://EXAMPLE.org:443"), "https://example.org/");
});

test("what is no page of the web has no identity", () => {
  for (const address of ["about:blank", "file:///etc/passwd", "chrome://newtab/", "javascript:alert(1)",
    "data:text/html,x", "ftp://example.org/", "view-source:https://example.org/", "", "no address",
    "moz-extension://abc/pages/block.html"]) {
    assert.equal(identityOf(address), null, address);
    assert.equal(isPublic(address), false, address);
  }
});

test("a site is the host without www and port", () => {
  assert.equal(siteOf("https://www.example.org:8443/a"), "example.org");
  assert.equal(siteOf("https://docs.example.org/"), "docs.example.org");
  assert.equal(siteOf("https://www.org/"), "www.org");
});

const privateHosts = ["localhost", "app.localhost", "127.0.0.1", "127.9.9.9", "0.0.0.0", "10.1.2.3",
  "172.16.0.1", "172.31.255.1", "192.168.1.1", "169.254.1.1", "100.64.0.1", "100.127.0.1", "224.0.0.1",
  "255.255.255.255", "[::1]", "[::]", "[fc00::1]", "[fdab::1]", "[fe80::1]", "[febf::1]", "[ff02::1]",
  "[::ffff:10.0.0.1]", "[::127.0.0.1]", "intranet", "printer.local", "wiki.internal", "nas.home.arpa",
  // Other ways to write 127.0.0.1, 10.0.0.1 and a name.
  "2130706433", "0x7f.1", "0177.0.0.1", "10.1", "printer.local."];
for (const host of privateHosts) {
  test(`nobody is told about the private host ${host}`, () => {
    assert.equal(isPublic(`https://${host}/`), false);
    assert.equal(isPublic(`http://${host}:8080/a?b`), false);
  });
}

for (const host of ["example.org", "8.8.8.8", "172.15.0.1", "172.32.0.1", "100.63.0.1", "100.128.0.1",
  "192.167.0.1", "[2606:4700::1111]", "[::ffff:8.8.8.8]", "local.example.org", "mylocal.org",
  "fd.example.org"]) {
  test(`${host} is public`, () => assert.equal(isPublic(`https://${host}/`), true));
}
