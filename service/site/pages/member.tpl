{{%AUTOESCAPE context="HTML"}}
<p>Du är inloggad som <span class="hel">{{EMAIL}}</span>.{{#UNCONFIRMED}} Adressen är inte bekräftad än: öppna länken i brevet vi skickade, så syns dina poäng på topplistorna.{{/UNCONFIRMED}}</p>
<h2>Dina poäng</h2>
{{#NO_SCORES}}
<p>Du har inte registrerat några poäng än.</p>
{{/NO_SCORES}}
{{#SCORES}}
<table class="egna">
<thead><tr><th>Datum</th><th>Poäng</th><th>bana</th><th>Speltid</th></tr></thead>
<tbody>
{{#SCORE}}
<tr><td>{{DATE}}</td><td>{{POINTS}}{{#UNVERIFIED}}*{{/UNVERIFIED}}</td><td>{{LEVEL}}</td><td>{{PLAYING_TIME}}</td></tr>
{{/SCORE}}
</tbody>
</table>
{{#UNVERIFIED_NOTE}}<p>* ej verifierad: poängen kom utan repris, eller reprisen gav inte poängen.</p>{{/UNVERIFIED_NOTE}}
{{/SCORES}}
<h2>Byt lösenord</h2>
<form method="post" action="{{MEMBER_PASSWORD_PATH}}">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
<input type="text" name="username" value="{{EMAIL}}" autocomplete="username" hidden>
<label for="newpassword">Nytt lösenord</label>
<p class="tips" id="regel">{{PASSWORD_RULE}}</p>
<input type="password" name="newpassword" id="newpassword" value="" maxlength="64" autocomplete="new-password" required aria-describedby="{{#PASSWORD_WRONG}}fel {{/PASSWORD_WRONG}}regel"{{#PASSWORD_WRONG}} aria-invalid="true"{{/PASSWORD_WRONG}}>
<label for="newpassword2">Lösenordet en gång till</label>
<input type="password" name="newpassword2" id="newpassword2" value="" maxlength="64" autocomplete="new-password" required{{#PASSWORD2_WRONG}} aria-invalid="true" aria-describedby="fel"{{/PASSWORD2_WRONG}}>
<button type="submit" id="byt">Byt lösenord</button>
</form>
<h2>Avsluta medlemskapet</h2>
<p>Din adress, ditt lösenord och allt annat om dig tas bort. Dina poäng finns kvar utan namn och syns inte längre på topplistorna.</p>
<p><a class="farlig" href="{{MEMBER_END_PATH}}" id="avsluta">Avsluta mitt medlemskap …</a></p>
