// The dialogs, built from the DIALOG templates over the picture: their controls
// placed in dialog units at the picture's scale, and their commands queued for
// the program (its buttons, Enter for the focused or the default one, Escape).
(function (page) {
  "use strict";
  const dialogCommands = [];
  let dialog = null;

  const Style = { Default: 1, MultiLine: 2, ReadOnly: 4, VerticalScroll: 8, Password: 32, Paper: 512 };

  function openDialog(layout) {
    page.closeMenu();
    page.release();
    // The opening scale, or less on a screen too small for the dialog (a phone's):
    // its dialog units and its caption and frame in CSS pixels, and on a touch
    // screen room for a note of a few lines under it.
    const opening = page.openingScale();
    const noteRoom = Module.frostoPad.shown ? 56 : 0;
    const fitting = Math.min((window.innerWidth - 8) / (layout.width * 1.5 + 8),
                             (window.innerHeight - 8 - noteRoom) / ((layout.height * 13) / 8 + 28));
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
        if (control.styles & Style.VerticalScroll) element.classList.add("scrolls");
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
      if (control.tagName === "TEXTAREA") noteTouch(text);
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

  // The game's rules name the arrow keys; a touch screen has the pad and the
  // swipes instead, which the page tells beside the rules, under the field.
  const TouchSteering = "På en pekskärm styr du Frosto med pilarna på styrkorset eller genom att dra med fingret över bilden.";
  function noteTouch(text) {
    if (!Module.frostoPad.shown || !text.includes("med piltangenterna")) return;
    const note = document.createElement("p");
    note.className = "note";
    note.textContent = TouchSteering;
    dialog.shade.querySelector(".dialog").appendChild(note);
  }

  function dialogOpen() {
    return dialog !== null;
  }

  Object.assign(page, {
    openDialog, dialogOpen, dialogKey, dialogCommand, closeDialog, setDialogTitle, setControlText, controlText,
  });
})(Module.frostoPage);
