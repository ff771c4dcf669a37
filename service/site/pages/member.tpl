{{%AUTOESCAPE context="HTML"}}
{{#PROBLEM}}
<p class="fel">{{PROBLEM_TEXT}}</p>
{{/PROBLEM}}
{{#DONE}}
<p id="klart">{{DONE_TEXT}}</p>
{{/DONE}}
<p>Du är inloggad som {{EMAIL}}.{{#UNCONFIRMED}} Adressen är inte bekräftad än: öppna länken i brevet vi skickade, så syns dina poäng på topplistorna.{{/UNCONFIRMED}}</p>
<h2>Dina poäng</h2>
{{#NO_SCORES}}
<p>Du har inte registrerat några poäng än.</p>
{{/NO_SCORES}}
{{#SCORES}}
<table>
<tr><th>Datum</th><th>Poäng</th><th>bana</th><th>Speltid</th></tr>
{{#SCORE}}
<tr><td>{{DATE}}</td><td>{{POINTS}}</td><td>{{LEVEL}}</td><td>{{PLAYING_TIME}}</td></tr>
{{/SCORE}}
</table>
{{/SCORES}}
<h2>Byt lösenord</h2>
<form method="post" action="/medlem/losenord/">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
<label>Nytt lösenord (8 till 16 tecken)<br><input type="password" name="password" id="password" value="" maxlength="64"></label>
<label>Lösenordet en gång till<br><input type="password" name="password2" id="password2" value="" maxlength="64"></label>
<button type="submit" id="byt">Byt lösenord</button>
</form>
<h2>Avsluta medlemskapet</h2>
<p>Din adress, ditt lösenord och allt annat om dig tas bort. Dina poäng finns kvar utan namn och syns inte längre på topplistorna. Det går inte att ångra.</p>
<form method="post" action="/medlem/avsluta/">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
<label>Ditt lösenord, för säkerhets skull<br><input type="password" name="password" id="avsluta-losenord" value="" maxlength="64"></label>
<button type="submit" id="avsluta">Avsluta mitt medlemskap</button>
</form>
<form method="post" action="/medlem/logga-ut/">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
<button type="submit" id="logga-ut">Logga ut</button>
</form>
