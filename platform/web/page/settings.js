// Settings from the page's address, texts handed to the program, web pages in a
// new tab, and the end screen.
(function (page) {
  "use strict";

  // A malloc'ed UTF-8 copy of `text` for the program, which frees it; 0 for null.
  function copyForProgram(text) {
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
  }

  function setting(name) {
    const asked = new URLSearchParams(location.search);
    if (asked.has(name)) return asked.get(name);
    if (name === "FROSTO_SERVICE_HOST") return location.host;
    return null;
  }

  // The browser takes tens of milliseconds to make a tab, on the page's thread;
  // the mark tells that wait from the game's own work in a profile of the page.
  function openTab(url) {
    performance.mark("frosto-opens-a-tab");
    window.open(url, "_blank", "noopener");
  }

  function ended() {
    page.closeDialog();
    document.getElementById("menubar").hidden = true;
    document.getElementById("picture").hidden = true;
    document.getElementById("pad").hidden = true;
    const end = document.getElementById("ended");
    end.hidden = false;
  }

  Object.assign(page, { copyForProgram, setting, openTab, ended });
})(Module.frostoPage);
