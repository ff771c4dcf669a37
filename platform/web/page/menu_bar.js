// The window: its title, the menu bar built from the MENU template with the
// full-screen switch beside it, and the menu commands queued for the program.
// The keyboard reaches every menu as on the desktop: F10 or a lone Alt opens
// the first, Alt with a title's underlined letter its menu; the arrows move, an
// item's letter or Enter chooses, Escape leaves.
(function (page) {
  "use strict";
  const menubar = document.getElementById("menubar");
  const commands = [];
  const menus = [];  // {title, list, popup} in the bar's order
  let openMenu = null;
  let loneAlt = false;

  function closeMenu() {
    if (openMenu === null) return;
    openMenu.list.hidden = true;
    openMenu.title.classList.remove("open");
    openMenu = null;
  }

  function showMenu(menu) {
    closeMenu();
    menu.list.hidden = false;
    menu.title.classList.add("open");
    openMenu = menu;
  }

  // The caption with its mnemonic letter underlined.
  function label(element, caption, mnemonic) {
    if (mnemonic < 0 || mnemonic >= caption.length) {
      element.textContent = caption;
      return;
    }
    const letter = document.createElement("u");
    letter.textContent = caption[mnemonic];
    element.append(caption.slice(0, mnemonic), letter, caption.slice(mnemonic + 1));
  }

  function mnemonicOf(entry) {
    return entry.mnemonic >= 0 ? entry.caption[entry.mnemonic].toLowerCase() : "";
  }

  // Opened with its title chosen, as a desktop's menu bar is: Down goes to the first item.
  function openByKeyboard(menu) {
    showMenu(menu);
    menu.title.focus();
  }

  // Keys while a menu is open, and the keys that open one; true when taken.
  function menuKey(event) {
    const key = event.key.toLowerCase();
    if (openMenu === null) {
      if (event.key === "F10") {
        openByKeyboard(menus[0]);
        return true;
      }
      const titled = event.altKey && menus.find((menu) => mnemonicOf(menu.popup) === key);
      if (titled) openByKeyboard(titled);
      return Boolean(titled);
    }
    const items = Array.from(openMenu.list.querySelectorAll("button"));
    const at = items.indexOf(document.activeElement);
    const here = menus.indexOf(openMenu);
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      // The arrows pass over greyed items, which cannot take the focus.
      const choosable = items.filter((item) => !item.disabled);
      const from = choosable.indexOf(document.activeElement);
      const step = event.key === "ArrowDown" ? 1 : choosable.length - 1;
      const next = (Math.max(from, event.key === "ArrowDown" ? -1 : 0) + step) % choosable.length;
      if (choosable.length > 0) choosable[next].focus();
    } else if (event.key === "ArrowRight" || event.key === "ArrowLeft") {
      const step = event.key === "ArrowRight" ? 1 : menus.length - 1;
      openByKeyboard(menus[(here + step) % menus.length]);
    } else if (event.key === "Escape" || event.key === "F10") {
      closeMenu();
    } else if (event.key === "Enter" && at >= 0) {
      if (!items[at].disabled) items[at].click();
    } else {
      const chosen = openMenu.popup.items.findIndex((item) => mnemonicOf(item) === key);
      if (chosen < 0) return event.key !== "Alt";
      if (!items[chosen].disabled) items[chosen].click();
    }
    return true;
  }

  // Taken before the game's keys, so that a key for the menu never steers.
  window.addEventListener("keydown", (event) => {
    loneAlt = event.key === "Alt";
    if (menus.length === 0 || page.dialogOpen() || !menuKey(event)) return;
    event.preventDefault();
    event.stopPropagation();
  }, true);
  window.addEventListener("keyup", (event) => {
    if (event.key !== "Alt" || !loneAlt || menus.length === 0 || page.dialogOpen()) return;
    loneAlt = false;
    event.preventDefault();
    if (openMenu === null) openByKeyboard(menus[0]); else closeMenu();
  }, true);
  window.addEventListener("pointerdown", () => { loneAlt = false; }, true);

  function openWindow(title, popups, width, height) {
    document.title = title;
    menubar.hidden = false;
    for (const popup of popups) {
      const holder = document.createElement("div");
      holder.className = "popup";
      const heading = document.createElement("button");
      heading.className = "title";
      label(heading, popup.caption, popup.mnemonic);
      const list = document.createElement("div");
      list.className = "items";
      list.hidden = true;
      for (const item of popup.items) {
        const entry = document.createElement("button");
        label(entry, item.caption, item.mnemonic);
        entry.dataset.command = item.command;
        entry.addEventListener("click", () => {
          closeMenu();
          commands.push(item.command);
          page.nudge();
        });
        list.appendChild(entry);
      }
      const menu = { title: heading, list: list, popup: popup };
      menus.push(menu);
      heading.addEventListener("click", () => {
        const wasOpen = openMenu === menu;
        closeMenu();
        if (!wasOpen) showMenu(menu);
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
    page.openPicture(width, height);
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

  // A greyed item cannot be chosen, by the mouse or by its letter.
  function enableCommand(command, enabled) {
    const entry = menubar.querySelector(`.items button[data-command="${command}"]`);
    if (entry !== null && entry.disabled === enabled) entry.disabled = !enabled;
  }

  Object.assign(page, { openWindow, closeMenu, toggleFullScreen, holding, eventsWaiting, nextCommand, enableCommand });
})(Module.frostoPage);
