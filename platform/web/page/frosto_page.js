// The page around the game: picture, menu bar, dialogs, keys, touch, sound, the
// score form's fetch, full screen and the end screen. It runs before the
// program and keeps its state on this side, so that nothing calls into the
// program while it is suspended: the program asks, the page answers.
Module.frostoPage = (function () {
  "use strict";
  const script = document.currentScript;
  const wasmUrl = new URL(script.dataset.wasm, script.src).href;
  const canvas = document.getElementById("picture");
  const context = canvas.getContext("2d", { alpha: false });
  const menubar = document.getElementById("menubar");
  const MaxScale = 8;
  // The order of the game's keys: Left, Right, Up, Down, Space, F1.
  const keyCodes = ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Space", "F1"];
  const held = [false, false, false, false, false, false];
  const pressed = [false, false, false, false, false, false];
  const commands = [];
  const dialogCommands = [];
  // The files the program may read, by name: the program's own bytes, and a replay
  // from the boards when the address asks for one.
  const files = new Map();
  let openMenu = null;
  let dialog = null;
  let audio = null;
  const waves = new Map();
  let soundsAsked = 0;
  let sounding = null;
  let pictureWidth = 0;
  let pictureShown = false;
  // When the game presented each of its last few thousand frames (performance.now()).
  const presentTimes = [];

  // Compiled while it arrives; its bytes are kept beside for the fingerprint,
  // long ready before the first score is sent.
  Module.instantiateWasm = function (imports, receive) {
    fetch(wasmUrl, { credentials: "same-origin" })
      .then((reply) => {
        if (!reply.ok) throw new Error("HTTP " + reply.status);
        reply.clone().arrayBuffer().then((bytes) => files.set("frosto.wasm", new Uint8Array(bytes)));
        return WebAssembly.instantiateStreaming(reply, imports);
      })
      .then((made) => receive(made.instance))
      .catch((problem) => showMessage("Spelet kunde inte laddas: " + problem.message));
    return {};
  };

  // ?repris=ID plays that replay of the boards, as the desktop program plays a
  // downloaded one: the program starts once the file is here, or not at all.
  const replayAsked = new URLSearchParams(location.search).get("repris");
  if (replayAsked !== null) {
    const name = "repris.frrp";
    Module.arguments = ["--replay", name];
    Module.preRun = [() => {
      addRunDependency(name);
      fetch("/repris/" + encodeURIComponent(replayAsked), { credentials: "omit" })
        .then((reply) => {
          if (!reply.ok) throw new Error(reply.status === 404 ? "det finns ingen repris med det numret" : "HTTP " + reply.status);
          return reply.arrayBuffer();
        })
        .then((bytes) => {
          files.set(name, new Uint8Array(bytes));
          removeRunDependency(name);
        })
        .catch((problem) => showMessage("Reprisen kunde inte hämtas: " + problem.message + "."));
    }];
  }

  // Why the program did not start: for a replay from the boards (one of rules this
  // build does not know, say), the program's own reason after the page's words.
  function startupError(line) {
    showMessage(replayAsked !== null ? "Reprisen kan inte spelas upp: " + line : line);
  }

  function showMessage(text) {
    const message = document.getElementById("message");
    message.textContent = text;
    message.hidden = false;
  }

  // ---- Keys and touch ----

  // The program waiting for the page to hear something (waitForEvent), woken by
  // it once every handler of the event has had it (a key is then recorded).
  let wake = null;
  function nudge() {
    if (wake === null) return;
    const waiting = wake;
    wake = null;
    setTimeout(waiting, 0);
  }
  // Or a look of the page's own a few times a second, as a desktop's timers give.
  const LookEveryMs = 200;
  function nextEvent() {
    return new Promise((resolve) => {
      wake = resolve;
      setTimeout(nudge, LookEveryMs);
    });
  }
  for (const kind of ["keydown", "keyup", "pointerdown", "touchstart", "touchend", "visibilitychange"])
    document.addEventListener(kind, nudge);
  window.addEventListener("resize", nudge);

  function keyIndex(event) {
    return keyCodes.indexOf(event.code);
  }

  function startAudio() {
    if (audio !== null) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (Context) audio = new Context();
  }

  function release() {
    held.fill(false);
  }

  // The arrow key `index` held alone, as a finger steers; -1 lets go of them all.
  function steer(index) {
    release();
    if (index < 0) return;
    held[index] = true;
    pressed[index] = true;
    nudge();
  }

  document.addEventListener("keydown", (event) => {
    startAudio();
    if (event.altKey && event.key === "Enter") {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    if (dialog !== null) {
      dialogKey(event);
      return;
    }
    if (event.key === "Escape" && openMenu !== null) closeMenu();
    const index = keyIndex(event);
    if (index < 0) return;
    event.preventDefault();
    held[index] = true;
    pressed[index] = true;
  });
  document.addEventListener("keyup", (event) => {
    const index = keyIndex(event);
    if (index >= 0) held[index] = false;
  });
  window.addEventListener("blur", release);

  // A swipe on the picture is an arrow key, held until the finger is lifted.
  const SwipeDistance = 24;
  let touchStart = null;
  canvas.addEventListener("touchstart", (event) => {
    startAudio();
    const touch = event.changedTouches[0];
    touchStart = { x: touch.clientX, y: touch.clientY };
    event.preventDefault();
  }, { passive: false });
  canvas.addEventListener("touchmove", (event) => {
    if (touchStart === null) return;
    const touch = event.changedTouches[0];
    const dx = touch.clientX - touchStart.x;
    const dy = touch.clientY - touchStart.y;
    event.preventDefault();
    if (Math.max(Math.abs(dx), Math.abs(dy)) < SwipeDistance) return;
    steer(Math.abs(dx) > Math.abs(dy) ? (dx < 0 ? 0 : 1) : (dy < 0 ? 2 : 3));
    touchStart = { x: touch.clientX, y: touch.clientY };
  }, { passive: false });
  const touchEnded = () => {
    touchStart = null;
    release();
  };
  canvas.addEventListener("touchend", touchEnded);
  canvas.addEventListener("touchcancel", touchEnded);
  document.addEventListener("pointerdown", startAudio);

  // The keys the gamepads hold (gamepads.js), kept apart from the keyboard's and
  // the finger's. A key a pad takes is pressed too, so a short press is still
  // seen; while a dialog is open the pads, like the keys, leave the game alone.
  const padHeld = [false, false, false, false, false, false];
  function padHolds(keys) {
    let changed = false;
    keys.forEach((down, index) => {
      const now = down && dialog === null;
      if (now === padHeld[index]) return;
      changed = true;
      padHeld[index] = now;
      if (now) pressed[index] = true;
    });
    if (changed) nudge();
  }

  function keyState(key) {
    const state = held[key] || padHeld[key] || pressed[key];
    pressed[key] = false;
    return state ? 1 : 0;
  }

  // ---- The picture ----

  function devicePixels() {
    return window.devicePixelRatio || 1;
  }

  // The page's area below the menu bar, in whole device pixels.
  function pictureArea() {
    const ratio = devicePixels();
    const top = Math.ceil(menubar.getBoundingClientRect().bottom * ratio);
    return { top: top, width: Math.floor(window.innerWidth * ratio), height: Math.floor(window.innerHeight * ratio) - top };
  }

  function inCssPixels(box) {
    const ratio = devicePixels();
    const inCss = {};
    for (const side in box) inCss[side] = box[side] / ratio;
    return inCss;
  }

  // The largest whole scale that fits, and leaves a touch screen's pad its room.
  function pictureScale(width, height, asked) {
    if (asked > 0) return asked;
    const area = pictureArea();
    let scale = Math.max(1, Math.min(MaxScale, Math.floor(area.width / width), Math.floor(area.height / height)));
    const room = inCssPixels(area);
    while (scale > 1 && !Module.frostoPad.leavesRoom(room, inCssPixels({ width: width * scale, height: height * scale })))
      --scale;
    return scale;
  }

  // One canvas pixel on one device pixel, at a whole device pixel: a position half
  // a pixel off, as centring in CSS pixels gives, would smooth every edge.
  function placePicture() {
    const ratio = devicePixels();
    const area = pictureArea();
    const left = Math.max(0, Math.floor((area.width - canvas.width) / 2));
    canvas.style.width = canvas.width / ratio + "px";
    canvas.style.height = canvas.height / ratio + "px";
    canvas.style.left = left / ratio + "px";
    canvas.style.top = area.top / ratio + "px";
    Module.frostoPad.place(inCssPixels(area), inCssPixels({ width: canvas.width, height: canvas.height }));
  }

  function showPicture(pixels, width, height, top, rows) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      placePicture();
    }
    context.putImageData(new ImageData(pixels, width, height), 0, 0, 0, top, width, rows);
    if (!pictureShown) {
      pictureShown = true;
      canvas.hidden = false;
      document.body.dataset.firstPicture = performance.now().toFixed(1);
    }
  }

  // Every frame the game presents, also one equal to the last.
  function framePresented() {
    presentTimes.push(performance.now());
    if (presentTimes.length > 4000) presentTimes.splice(0, 1000);
  }
  window.addEventListener("resize", placePicture);

  // ---- Menu bar ----

  function closeMenu() {
    if (openMenu === null) return;
    openMenu.list.hidden = true;
    openMenu.title.classList.remove("open");
    openMenu = null;
  }

  function openWindow(title, popups, width, height) {
    document.title = title;
    pictureWidth = width;
    for (const popup of popups) {
      const holder = document.createElement("div");
      holder.className = "popup";
      const heading = document.createElement("button");
      heading.className = "title";
      heading.textContent = popup.caption;
      const list = document.createElement("div");
      list.className = "items";
      list.hidden = true;
      for (const item of popup.items) {
        const entry = document.createElement("button");
        entry.textContent = item.caption;
        entry.dataset.command = item.command;
        entry.addEventListener("click", () => {
          closeMenu();
          commands.push(item.command);
          nudge();
        });
        list.appendChild(entry);
      }
      heading.addEventListener("click", () => {
        const wasOpen = openMenu !== null && openMenu.list === list;
        closeMenu();
        if (wasOpen) return;
        list.hidden = false;
        heading.classList.add("open");
        openMenu = { list: list, title: heading };
      });
      holder.append(heading, list);
      menubar.appendChild(holder);
    }
    const full = document.createElement("button");
    full.className = "title fullscreen";
    full.textContent = "Helskärm";
    full.title = "Helskärm (Alt+Enter)";
    full.addEventListener("click", toggleFullScreen);
    menubar.appendChild(full);
    document.addEventListener("pointerdown", (event) => {
      if (openMenu !== null && !menubar.contains(event.target)) closeMenu();
    });
    canvas.width = width;
    canvas.height = height;
    placePicture();
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen();
    }
  }

  // The game stands still while the page is hidden or a menu is held open.
  function holding() {
    return document.hidden || openMenu !== null;
  }

  function eventsWaiting() {
    return commands.length > 0 || holding() ? 1 : 0;
  }

  function nextCommand() {
    return commands.length > 0 ? commands.shift() : 0;
  }

  // ---- Dialogs ----

  const Style = { Default: 1, MultiLine: 2, ReadOnly: 4, VerticalScroll: 8, Password: 32, Paper: 512 };

  function openDialog(layout) {
    closeMenu();
    release();
    // The opening scale, or less on a screen too small for the dialog (a phone's):
    // its dialog units and its caption and frame in CSS pixels.
    const opening = pictureWidth > 0 ? Math.max(1, Math.round(canvas.width / pictureWidth / devicePixels())) : 1;
    const fitting = Math.min((window.innerWidth - 8) / (layout.width * 1.5 + 8),
                             (window.innerHeight - 8) / ((layout.height * 13) / 8 + 28));
    const scale = Math.min(opening, fitting);
    const across = (units) => Math.floor((units * 3 * scale) / 2) + "px";
    const down = (units) => Math.floor((units * 13 * scale) / 8) + "px";
    const shade = document.createElement("div");
    shade.className = "shade";
    const box = document.createElement("div");
    box.className = "dialog";
    box.setAttribute("role", "dialog");
    const title = document.createElement("div");
    title.className = "caption";
    title.textContent = layout.title;
    const body = document.createElement("div");
    body.className = "body";
    body.style.width = across(layout.width);
    body.style.height = down(layout.height);
    box.style.fontSize = Math.floor((layout.fontPoints * 3 * scale) / 2) + "px";
    const controls = new Map();
    let defaultId = 1;
    let firstField = null;
    for (const control of layout.controls) {
      let element;
      if (control.kind === "button") {
        element = document.createElement("button");
        element.textContent = control.text;
        element.addEventListener("click", () => dialogCommands.push(control.id));
        if (control.styles & Style.Default) {
          defaultId = control.id;
          element.classList.add("default");
        }
      } else if (control.kind === "edit") {
        element = document.createElement(control.styles & Style.MultiLine ? "textarea" : "input");
        if (element.tagName === "INPUT") element.type = control.styles & Style.Password ? "password" : "text";
        element.value = control.text;
        element.readOnly = (control.styles & Style.ReadOnly) !== 0;
        if (control.styles & Style.Paper) element.classList.add("paper");
        if (!element.readOnly && firstField === null) firstField = element;
      } else if (control.kind === "group") {
        element = document.createElement("fieldset");
        const legend = document.createElement("legend");
        legend.textContent = control.text;
        element.appendChild(legend);
      } else {
        element = document.createElement("div");
        element.textContent = control.text;
      }
      element.classList.add("control", control.kind);
      element.style.left = across(control.x);
      element.style.top = down(control.y);
      element.style.width = across(control.width);
      element.style.height = down(control.height);
      if (control.id >= 0) {
        element.dataset.id = control.id;
        controls.set(control.id, element);
      }
      body.appendChild(element);
    }
    box.append(title, body);
    shade.appendChild(box);
    document.body.appendChild(shade);
    dialog = { shade: shade, title: title, controls: controls, defaultId: defaultId };
    dialogCommands.length = 0;
    (firstField || box.querySelector("button.default") || box.querySelector("button") || box).focus();
  }

  function dialogKey(event) {
    if (event.key === "Escape") {
      event.preventDefault();
      dialogCommands.push(2);
    } else if (event.key === "Enter" && event.target.tagName !== "TEXTAREA") {
      event.preventDefault();
      const focused = event.target.tagName === "BUTTON" && event.target.dataset.id;
      dialogCommands.push(focused ? Number(event.target.dataset.id) : dialog.defaultId);
    }
  }

  function dialogCommand() {
    return dialogCommands.length > 0 ? dialogCommands.shift() : -1;
  }

  function closeDialog() {
    if (dialog === null) return;
    dialog.shade.remove();
    dialog = null;
    dialogCommands.length = 0;
  }

  function setDialogTitle(text) {
    if (dialog !== null) dialog.title.textContent = text;
  }

  function setControlText(id, text) {
    const control = dialog !== null ? dialog.controls.get(id) : undefined;
    if (control === undefined) return;
    if (control.tagName === "INPUT" || control.tagName === "TEXTAREA") {
      control.value = text.replace(/\r\n/g, "\n");
    } else if (control.tagName === "FIELDSET") {
      control.querySelector("legend").textContent = text;
    } else {
      control.textContent = text;
    }
  }

  function controlText(id) {
    const control = dialog !== null ? dialog.controls.get(id) : undefined;
    if (control === undefined) return null;
    if (control.tagName === "INPUT" || control.tagName === "TEXTAREA") return control.value;
    return control.textContent;
  }

  // ---- Sound ----

  // A new sound replaces the one playing, also one still being decoded.
  function playWave(id, bytes) {
    if (audio === null) return;
    if (audio.state === "suspended") audio.resume();
    if (!waves.has(id)) waves.set(id, audio.decodeAudioData(bytes.buffer).catch(() => null));
    const ticket = ++soundsAsked;
    waves.get(id).then((buffer) => {
      if (buffer === null || ticket !== soundsAsked) return;
      if (sounding !== null) sounding.stop();
      sounding = audio.createBufferSource();
      sounding.buffer = buffer;
      sounding.connect(audio.destination);
      sounding.start();
    });
  }

  // ---- The score form ----

  async function post(verb, object, headers, body, reply, limit, replyLength, timeoutMs) {
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    try {
      const lines = new Headers();
      for (const line of headers.split(/\r?\n/)) {
        const colon = line.indexOf(":");
        if (colon > 0) lines.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
      }
      const answer = await fetch(location.origin + object, {
        method: verb,
        headers: lines,
        body: verb === "GET" ? undefined : body,
        redirect: "manual",
        credentials: "omit",
        cache: "no-store",
        signal: abort.signal,
      });
      if (answer.type === "opaqueredirect") {
        HEAP32[replyLength >> 2] = 0;
        return 302;
      }
      const bytes = new Uint8Array(await answer.arrayBuffer());
      const count = Math.min(bytes.length, limit);
      HEAPU8.set(bytes.subarray(0, count), reply);
      HEAP32[replyLength >> 2] = count;
      return answer.status;
    } catch (problem) {
      return abort.signal.aborted ? -2 : -1;
    } finally {
      clearTimeout(timer);
    }
  }

  // ---- Settings, web pages, the end ----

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

  function openTab(url) {
    window.open(url, "_blank", "noopener");
  }

  function ended() {
    closeDialog();
    menubar.hidden = true;
    canvas.hidden = true;
    document.getElementById("pad").hidden = true;
    const end = document.getElementById("ended");
    end.hidden = false;
  }

  return {
    keyState: keyState,
    steer: steer,
    padHolds: padHolds,
    pictureScale: pictureScale,
    showPicture: showPicture,
    framePresented: framePresented,
    openWindow: openWindow,
    eventsWaiting: eventsWaiting,
    holding: holding,
    nextEvent: nextEvent,
    nextCommand: nextCommand,
    openDialog: openDialog,
    dialogCommand: dialogCommand,
    closeDialog: closeDialog,
    setDialogTitle: setDialogTitle,
    setControlText: setControlText,
    controlText: controlText,
    playWave: playWave,
    post: post,
    setting: setting,
    copyForProgram: copyForProgram,
    openTab: openTab,
    startupError: startupError,
    ended: ended,
    file: (name) => files.get(name),
    fileSize: (name) => (files.has(name) ? files.get(name).length : -1),
    presentTimes: presentTimes,
  };
})();
