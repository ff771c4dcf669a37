// The window: its title, the menu bar built from the MENU template with the
// full-screen switch beside it, and the menu commands queued for the program.
(function (page) {
  "use strict";
  const menubar = document.getElementById("menubar");
  const commands = [];
  let openMenu = null;

  function closeMenu() {
    if (openMenu === null) return;
    openMenu.list.hidden = true;
    openMenu.title.classList.remove("open");
    openMenu = null;
  }

  function openWindow(title, popups, width, height) {
    document.title = title;
    menubar.hidden = false;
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
          page.nudge();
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

  Object.assign(page, { openWindow, closeMenu, toggleFullScreen, holding, eventsWaiting, nextCommand });
})(Module.frostoPage);
