{{%AUTOESCAPE context="HTML"}}
<p>Det finns en nyare version av Frosto än den du spelar. Poäng från äldre versioner räknas också.</p>
{{#DOWNLOAD}}
<p><a href="{{URL}}">Hämta den senaste versionen av Frosto</a></p>
{{/DOWNLOAD}}
{{#NO_DOWNLOAD}}
<p>Den nya versionen finns där du hämtade spelet. Du kan också <a href="{{GAME_PATH}}">spela den i webbläsaren</a>.</p>
{{/NO_DOWNLOAD}}
