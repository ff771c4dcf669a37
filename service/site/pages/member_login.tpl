{{%AUTOESCAPE context="HTML"}}
<p>Logga in med din e&#8209;postadress och ditt lösenord för att se dina poäng, byta lösenord eller avsluta medlemskapet.</p>
<form method="post" action="{{MEMBER_PATH}}">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
<label for="email">E&#8209;postadress</label>
<input type="text" inputmode="email" name="email" id="email" value="{{EMAIL}}" maxlength="64" autocomplete="email" autocapitalize="off" spellcheck="false" required{{#LOGIN_WRONG}} aria-invalid="true" aria-describedby="fel"{{/LOGIN_WRONG}}>
<label for="password">Lösenord</label>
<input type="password" name="password" id="password" value="" maxlength="64" autocomplete="current-password" required{{#LOGIN_WRONG}} aria-invalid="true" aria-describedby="fel"{{/LOGIN_WRONG}}>
<button type="submit" id="skicka">Logga in</button>
</form>
<p><a href="{{FORGOTTEN_PASSWORD_PATH}}">Glömt lösenordet?</a> · <a href="{{MEMBERSHIP_PATH}}">Inte medlem än? Bli medlem</a></p>
